/*
 * Keeps a fixed set of prebuilt objects per kind and lends them out by name. Load reads the kinds
 * table, Awake builds the pools from it through Generate, and MakeObj and GetPool both go through
 * SelectPool, which leaves targetPool on the pool it found. A kind and its pool share one index,
 * so Generate has to run after the table is filled. Pools do not grow on demand: MakeObj returns
 * null once no member is free.
 */
#include "pools/object_manager.h"

#include <string>

#include "platform/log.h"

namespace {

// More members than this is a typing error in the data, not a pool.
constexpr float kMaxPoolSize = 100000;

void Complain(const std::string& what) { sv::Log::Line("ObjectManager: " + what); }

}  // namespace

void ObjectManager::Load(const sv::Props& p, sv::Loader&) {
  // "kinds": ["Enemy0", ...] gives the order; "pools": {"Enemy0": {"template":
  // "Enemy0", "size": 10}, ...} what each pool is made of.
  kinds.clear();
  sv::Props table = p.Child("pools");
  for (const std::string& name : p.Strs("kinds")) {
    if (FindKind(name) >= 0) {
      Complain("kind \"" + name + "\" is listed twice; the first one counts");
      continue;
    }
    Kind kind;
    kind.name = name;
    sv::Props entry = table.Child(name);
    if (!table.Has(name)) Complain("no pool for kind \"" + name + "\", it stays empty");
    float size = entry.Float("size", 0);
    // The negated range test also refuses NaN, and it comes first so that only values an int can
    // hold reach the cast. A size of 2.5 casts to 2 and is refused.
    if (!(size >= 0 && size <= kMaxPoolSize) || size != static_cast<float>(static_cast<int>(size))) {
      Complain("the pool of \"" + name + "\" has no sound size, it stays empty");
      size = 0;
    }
    kind.size = static_cast<int>(size);
    kind.templateId = entry.Has("template") ? entry.Template("template") : sv::kNoTemplate;
    kinds.push_back(std::move(kind));
  }
  parkPosition_ = p.Vec("parkPosition", parkPosition_);
}

void ObjectManager::Awake() { Generate(); }

int ObjectManager::FindKind(std::string_view name) const {
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].name == name) return static_cast<int>(i);
  return -1;
}

const ObjectManager::Pool& ObjectManager::members(int kind) const {
  static const Pool kNone;
  return kind >= 0 && kind < static_cast<int>(pools.size()) ? pools[kind] : kNone;
}

void ObjectManager::Generate() {
  // Cleared because it points into pools, whose contents the next line replaces.
  targetPool = nullptr;
  pools.assign(kinds.size(), Pool{});
  for (size_t k = 0; k < kinds.size(); ++k) {
    const Kind& kind = kinds[k];
    Pool& pool = pools[k];
    // The pool gets its full length first; a slot for which no object is built keeps its default
    // ref, so readers must check get() for null.
    pool.assign(kind.size, sv::ObjRef{});
    if (kind.templateId == sv::kNoTemplate) {
      if (kind.size > 0) Complain("no template for \"" + kind.name + "\", its pool stays empty");
      continue;
    }
    for (auto& slot : pool)
      if (sv::GameObject* o = sv::Instantiate(kind.templateId, parkPosition_, false)) slot = o->ref();
  }
}

bool ObjectManager::SelectPool(std::string_view type) {
  int kind = FindKind(type);
  // The second test covers a kind that is loaded but has no pool generated yet. On failure
  // targetPool keeps its earlier value.
  if (kind < 0 || kind >= static_cast<int>(pools.size())) {
    Complain("unknown object kind \"" + std::string(type) + "\"");
    return false;
  }
  targetPool = &pools[kind];
  return true;
}

sv::GameObject* ObjectManager::MakeObj(std::string_view type) {
  if (!SelectPool(type)) return nullptr;
  for (sv::ObjRef ref : *targetPool) {
    sv::GameObject* o = ref.get();
    // Being inactive is the only mark of a free member, so one switched off elsewhere is handed
    // out again.
    if (!o || o->activeSelf()) continue;
    // Members come back at rest: the engine stops a body when it is deactivated.
    o->SetActive(true);
    return o;
  }
  return nullptr;
}

const ObjectManager::Pool& ObjectManager::GetPool(std::string_view type) {
  static const Pool kNone;
  if (!SelectPool(type)) return kNone;
  return *targetPool;
}

int ObjectManager::pooledCount() const {
  int n = 0;
  for (const Pool& pool : pools)
    for (sv::ObjRef ref : pool)
      if (ref.get()) ++n;
  return n;
}
