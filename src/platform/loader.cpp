// Building objects from descriptions: trees, references between objects,
// copies of templates and whole scenes.
#include <algorithm>

#include "platform/data.h"
#include "platform/data_internal.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prototype.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "platform/world_internal.h"

namespace sv {

using nlohmann::json;

namespace {
// The description's own name, before anything is read: for messages.
std::string NameIn(const json& desc) {
  if (!desc.is_object()) return "Object";
  if (auto it = desc.find("name"); it != desc.end() && it->is_string()) return it->get<std::string>();
  if (auto it = desc.find("template"); it != desc.end() && it->is_string()) return it->get<std::string>();
  return "Object";
}
}  // namespace

// Instantiate asks for a quiet loader for copies after the first, so a template's faults are not
// told again with each copy.
Loader::Loader(std::string origin, bool quiet) : origin_(std::move(origin)), quiet_(quiet) {}

// With origin_ "a.json" and path_ {"Ship", "Gun"} this gives: a.json: object "Ship/Gun".
std::string Loader::Where() const {
  std::string s = origin_ + ": object \"";
  for (size_t i = 0; i < path_.size(); ++i) s += (i ? "/" : "") + path_[i];
  return s + "\"";
}

// The flag is set even when quiet, and it lives as long as the loader, so a limit passed by
// hundreds of objects makes one line.
void Loader::Tell(const std::string& text, bool& told) const {
  if (!told && !quiet_) Log::Line(Where() + ": " + text);
  told = true;
}

namespace {
void SetObj(void* f, size_t, ObjRef r) { *static_cast<ObjRef*>(f) = r; }
}  // namespace

void Loader::Obj(ObjRef& field, const Props& p, std::string_view key) {
  std::string name = p.Str(key);
  if (name.empty()) return;
  Ask(&field, 0, std::move(name), SetObj);
}

void Loader::Objs(std::vector<ObjRef>& field, const Props& p, std::string_view key) {
  auto names = p.Strs(key);
  field.assign(names.size(), ObjRef{});
  for (size_t i = 0; i < names.size(); ++i)
    Ask(&field, i, std::move(names[i]), [](void* f, size_t at, ObjRef r) {
      auto& list = *static_cast<std::vector<ObjRef>*>(f);
      if (at < list.size()) list[at] = r;
    });
}

void Loader::Binding(MethodBinding& b, const std::string& path) {
  auto dot = path.rfind('.');
  if (dot == std::string::npos) {
    if (!quiet_) Log::Line("UI binding \"" + path + "\" is not \"@Object.Method\"");
    return;
  }
  b.method = path.substr(dot + 1);
  Ask(&b.target, 0, path.substr(0, dot), SetObj);
}

// This loader's own objects come before the rest of the world, so a reference inside a copy finds
// its own part and not a namesake in another copy. Among equals the one built first wins.
ObjRef Loader::Find(std::string_view path) const {
  if (path.empty()) return {};
  if (path.front() == '@') path.remove_prefix(1);
  std::string_view first = path.substr(0, path.find('/'));
  GameObject* o = nullptr;
  for (ObjRef r : built_)
    if (GameObject* b = r.get(); b && b->name == first) { o = b; break; }
  if (!o) o = FindObject(first);
  // `pos` stands on the slash before the next part. In "Ship/Gun/Tip" it goes from 4 (part "Gun")
  // to 8 (part "Tip") to 12, the end. A missing child makes `o` null and ends the walk.
  size_t pos = first.size();
  while (o && pos < path.size()) {
    size_t next = path.find('/', pos + 1);
    std::string_view part = path.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
    o = o->FindChild(part);
    pos = next == std::string_view::npos ? path.size() : next;
  }
  if (!o) {
    if (!quiet_) Log::Line(origin_ + ": no object \"" + std::string(path) + "\"");
    return {};
  }
  return o->ref();
}

GameObject* Loader::Build(const json& desc, GameObject* parent) { return BuildTree(desc, parent, -1, 0, kNoTemplate); }

GameObject* Loader::BuildAs(const json& desc, GameObject* parent, int active) {
  return BuildTree(desc, parent, active, 0, kNoTemplate);
}

GameObject* Loader::BuildTree(const json& descIn, GameObject* parent, int active, int depth, TemplateId self) {
  // Limits first: a tree deeper or bigger than a game's runs out of stack or memory.
  if (depth >= kMaxObjectDepth) {
    Tell("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels; the deeper ones are left out",
         toldDepth_);
    return nullptr;
  }
  if (built_.size() >= kMaxBuildObjects) {
    Tell("more than " + std::to_string(kMaxBuildObjects) + " objects in one build; the rest are left out", toldCount_);
    return nullptr;
  }

  // Messages name the object by the path of names down to it (a quiet
  // loader tells nothing: it keeps no names).
  path_.push_back(quiet_ ? std::string() : NameIn(descIn));
  PropsReport report([this] { return Where(); }, quiet_);
  json patched;
  const json* src = &descIn;
  TemplateId named = kNoTemplate;  // the template the description is a copy of
  if (self != kNoTemplate) {  // a template's own description: made effective once, kept
    const TemplateTable::Resolved* r = TemplateTable::ResolvedOf(self);
    src = r->desc;
    if (!r->chain.empty()) named = r->chain.front();
    for (const std::string& problem : r->problems) report.Problem(problem);
  } else if (descIn.is_object() && descIn.contains("template")) {
    std::vector<TemplateId> chain;
    patched = TemplateTable::Effective(descIn, chain, report);
    src = &patched;
    if (!chain.empty()) named = chain.front();
  }
  // A copy of a template inside a copy of the same template would never
  // end. Templates sharing a base may hold each other: only the template
  // named counts.
  if (named != kNoTemplate && std::find(templates_.begin(), templates_.end(), named) != templates_.end()) {
    report.Problem("template \"" + Templates::Name(named) +
                   "\" holds a copy of itself; this copy is left out");
    path_.pop_back();
    return nullptr;
  }
  const json& desc = *src;
  Props p(&desc, &report, "");
  // Parts kept from an earlier copy, when nothing is to be told of them.
  const bool keepable = proto_ && patchedDepth_ == 0 && src != &patched;
  const KeptObject* kept = keepable && quiet_ ? proto_->Find(&desc) : nullptr;
  KeptObject* keeping = keepable && !kept ? &proto_->Keep(&desc) : nullptr;
  const BuiltParts* parts = kept && kept->parts ? &*kept->parts : nullptr;
  std::string name = parts ? parts->name : p.Str("name", "Object");
  if (!quiet_) path_.back() = name;

  bool described = parts ? parts->active : p.Bool("active", true);
  bool on = active >= 0 ? active != 0 : described;
  GameObject* o = World::Create(std::move(name), parent, on);
  built_.push_back(o->ref());
  if (W().building) W().createdDuringBuild.push_back(o->ref());
  if (parts) {
    Prototype::Apply(*parts, *o);
  } else {
    // Still here when the template is unknown: told by the templates' table.
    if (const json* t = p.Raw("template"); t && !t->is_string()) p.Wrong("template", "a text");
    ReadBuiltins(*o, p);
    if (keeping) Prototype::KeepParts(*keeping, &desc, *o, described);
  }
  if (keeping) keeping->leaf = !desc.contains("children");
  if (kept && kept->behaviours) CopyBehaviours(*o, *kept);
  else ReadComponents(*o, p, keeping);
  const json* kids = p.Raw("children");
  report.TellUnread();

  if (kids) {
    const bool patchedHere = src == &patched;
    patchedDepth_ += patchedHere;
    size_t outer = templates_.size();
    if (self != kNoTemplate) templates_.push_back(self);
    if (named != kNoTemplate) templates_.push_back(named);
    bool wrong = !kids->is_array();
    if (!wrong)
      for (const json& k : *kids) {
        if (k.is_object()) BuildTree(k, o, -1, depth + 1, kNoTemplate);
        else wrong = true;
      }
    if (wrong) p.Wrong("children", "a list of objects", "what is not an object is left out");
    templates_.resize(outer);
    patchedDepth_ -= patchedHere;
  }
  path_.pop_back();
  return o;
}

void Loader::ReadComponents(GameObject& o, const Props& p, KeptObject* keeping) {
  // What nothing is read from, later copies need not read either.
  if (keeping) keeping->behaviours.emplace();
  const json* comps = p.Raw("components");
  if (!comps) return;
  if (!comps->is_object()) {
    p.Wrong("components", "an object");
    return;
  }
  Props all = p.Child("components");
  for (const auto& item : comps->items()) {
    const std::string& type = item.key();
    all.Raw(type);
    const Components::Kind* kind = Components::Find(type);
    Behaviour* b = kind ? kind->make(o) : nullptr;
    if (!b) {
      p.report()->Problem("unknown component \"" + type + "\"; left out");
      continue;
    }
    // The description lives only during the build: Load copies what it needs.
    size_t asked = pending_.size();
    b->Load(all.Child(type), *this);
    if (keeping && keeping->behaviours && !KeepBehaviour(*keeping, kind->copying, *b, asked))
      keeping->behaviours.reset();
  }
}

void Loader::Resolve() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& f : pending) f.set(f.field, f.index, Find(f.name));
}

// ---- Copies of templates, scenes ---------------------------------------

namespace {
// A copy of a template kept whole (one object, its parts and behaviours
// copied, nothing to look up): what BuildTree and Resolve do for it, without
// a reader. Explosions are made this way, several a frame in a busy fight.
GameObject* CopyWhole(const KeptObject& kept, Vec3 position, bool active) {
  GameObject* o = World::Create(kept.parts->name, nullptr, active);
  if (W().building) W().createdDuringBuild.push_back(o->ref());
  Prototype::Apply(*kept.parts, *o);
  for (const KeptBehaviour& k : *kept.behaviours) Prototype::AddBehaviour(k, *o);
  o->SetPosition(position);
  if (!W().building && o->activeInHierarchy()) World::Activated(o);
  return o;
}
}  // namespace

GameObject* Instantiate(TemplateId t, Vec3 position, bool active) {
  const json* desc = TemplateTable::Desc(t);
  if (!desc) return nullptr;
  bool first = TemplateTable::FirstCopy(t);
  Prototype* proto = TemplateTable::PrototypeOf(t);
  if (proto) proto->Check();
  // Later copies tell nothing, so one kept whole needs no reader.
  if (!first && proto)
    if (const KeptObject* kept = proto->Find(TemplateTable::ResolvedOf(t)->desc); kept && kept->whole())
      return CopyWhole(*kept, position, active);
  Loader l(first ? TemplateTable::Origin(t) : std::string(), !first);
  l.proto_ = proto;
  GameObject* root = l.BuildTree(*desc, nullptr, active ? 1 : 0, 0, t);
  if (!root) return nullptr;
  root->SetPosition(position);
  l.Resolve();
  if (!W().building && root->activeInHierarchy()) World::Activated(root);
  return root;
}

bool BuildSceneFromText(std::string_view text, const std::string& origin) {
  std::optional<json> j = ParseDataText(text, origin);
  if (!j) return false;
  if (!j->is_object()) {
    Log::Line(origin + ": should be an object ({\"physics\": [...], \"objects\": [...]}); the file is not read");
    return false;
  }
  PropsReport report([&origin] { return origin; }, false);
  Props scene(&*j, &report, "");
  if (const json* pairs = scene.Raw("physics")) {
    // Good pairs count; the bad ones are told once.
    bool wrong = !pairs->is_array();
    if (!wrong)
      for (const json& pair : *pairs) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
          Physics::SetPairFilter(pair[0].get_ref<const std::string&>(), pair[1].get_ref<const std::string&>());
        else
          wrong = true;
      }
    if (wrong) scene.Wrong("physics", "a list of pairs of tags ([\"Player\", \"Enemy\"], ...)", "what is not a pair is left out");
  }
  // One loader serves all the roots, and Resolve runs after the last, so an object may refer to
  // one further down the list.
  Loader l(origin);
  if (const json* objects = scene.Raw("objects")) {
    bool wrong = !objects->is_array();
    if (!wrong)
      for (const json& o : *objects) {
        if (o.is_object()) l.Build(o, nullptr);
        else wrong = true;
      }
    if (wrong) scene.Wrong("objects", "a list of objects", "what is not an object is left out");
  }
  report.TellUnread();
  l.Resolve();
  // True means the text was read as a scene, even if some entries were left out.
  return true;
}

bool BuildSceneFromFile(const std::string& relativePath) {
  auto text = Resources::ReadFile(relativePath);
  if (!text) {
    Log::Line("Scene file missing: " + relativePath);
    return false;
  }
  return BuildSceneFromText(*text, relativePath);
}

// Goes through the slots in order and returns the first match, inactive objects included; ones
// being removed are skipped.
GameObject* FindObject(std::string_view name) {
  for (auto& s : W().slots)
    if (s.obj && !World::Removing(s.obj.get()) && s.obj->name == name) return s.obj.get();
  return nullptr;
}

}  // namespace sv
