// Building objects from scene data: templates, scene layouts and references.
#include "platform/data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "platform/world_internal.h"

namespace sv {

using nlohmann::json;

namespace {
// Accepts a null node and one that is not an object, so lookups can be chained without checks. A
// key whose value is JSON null counts as found.
const json* Get(const json* n, std::string_view key) {
  if (!n || !n->is_object()) return nullptr;
  auto it = n->find(key);
  return it == n->end() ? nullptr : &*it;
}

// Takes a list of three or four numbers from 0 to 1, or hex text with or without "#". Text of
// another length, or a value of another kind, gives def.
Color ParseColor(const json& j, Color def) {
  if (j.is_array() && j.size() >= 3) {
    Color c{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f};
    return c;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() == 6 || s.size() == 8) {
      unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
      // Six digits get an opaque alpha appended so both lengths unpack alike: "ff8000" becomes
      // ff8000ff, which is red 1, green 128/255, blue 0, alpha 1.
      if (s.size() == 6) v = v << 8 | 0xff;
      return {(v >> 24 & 255) / 255.f, (v >> 16 & 255) / 255.f, (v >> 8 & 255) / 255.f, (v & 255) / 255.f};
    }
  }
  return def;
}

std::unordered_map<std::string, Components::Factory>& Factories() {
  static auto* f = new std::unordered_map<std::string, Components::Factory>();
  return *f;
}

// A TemplateId is an index into names and descs, which must grow together; ids leads from the name
// back to it. The names in reported have already been logged as missing.
struct TemplateTable {
  std::vector<std::string> names;
  std::vector<json> descs;
  std::unordered_map<std::string, TemplateId> ids;
  std::unordered_set<std::string> reported;
};
TemplateTable& TT() {
  static auto* t = new TemplateTable();
  return *t;
}

// A description with "template" becomes the template's description patched
// with the description's own keys.
// A chain of templates that comes back to one of its own is logged and cut there.
json Effective(const json& desc, std::vector<TemplateId>& chain) {
  auto it = desc.find("template");
  if (it == desc.end() || !it->is_string()) return desc;
  TemplateId id = Templates::Find(it->get<std::string>());
  // Find has logged the unknown name. The object is still built, from its own keys alone.
  if (id == kNoTemplate) return desc;
  json patch = desc;
  patch.erase("template");
  // chain holds the templates already opened on this path. If A is based on B and B on A, the
  // second visit to A stops here and returns B's own keys, on which A's are then laid.
  if (std::find(chain.begin(), chain.end(), id) != chain.end()) {
    Log::Line("Template \"" + TT().names[id] + "\" is based on itself");
    return patch;
  }
  chain.push_back(id);
  json base = Effective(TT().descs[id], chain);
  // The base is complete before the patch goes on, so the keys nearest to the object win. Nested
  // objects merge key by key, lists are replaced whole, and a null removes the inherited key.
  base.merge_patch(patch);
  return base;
}

json Effective(const json& desc) {
  std::vector<TemplateId> chain;
  return Effective(desc, chain);
}
}  // namespace

// ---- Props -------------------------------------------------------------

bool Props::Has(std::string_view key) const { return Get(node_, key) != nullptr; }
float Props::Float(std::string_view key, float def) const {
  const json* v = Get(node_, key);
  return v && v->is_number() ? v->get<float>() : def;
}
int Props::Int(std::string_view key, int def) const {
  const json* v = Get(node_, key);
  // Read as a double and cut towards zero: 2.9 gives 2 and -2.9 gives -2.
  return v && v->is_number() ? static_cast<int>(v->get<double>()) : def;
}
bool Props::Bool(std::string_view key, bool def) const {
  const json* v = Get(node_, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}
std::string Props::Str(std::string_view key, std::string_view def) const {
  const json* v = Get(node_, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(def);
}
Vec3 Props::Vec(std::string_view key, Vec3 def) const {
  const json* v = Get(node_, key);
  if (!v || !v->is_array() || v->size() < 2) return def;
  // With two numbers z becomes 0, not def.z. The default is used whole or not at all.
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : 0.f};
}
// Elements that are not numbers are dropped, so the result can be shorter than the list and later
// elements move up. Floats and Strs skip elements of the wrong kind in the same way.
std::vector<int> Props::Ints(std::string_view key) const {
  std::vector<int> out;
  if (const json* v = Get(node_, key); v && v->is_array())
    for (auto& e : *v)
      if (e.is_number()) out.push_back(static_cast<int>(e.get<double>()));
  return out;
}
std::vector<float> Props::Floats(std::string_view key) const {
  std::vector<float> out;
  if (const json* v = Get(node_, key); v && v->is_array())
    for (auto& e : *v)
      if (e.is_number()) out.push_back(e.get<float>());
  return out;
}
std::vector<std::string> Props::Strs(std::string_view key) const {
  std::vector<std::string> out;
  if (const json* v = Get(node_, key); v && v->is_array())
    for (auto& e : *v)
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}
SpriteId Props::Sprite(std::string_view key) const {
  std::string n = Str(key);
  // An absent or empty name means no sprite and is not looked up. Clip and Template follow the
  // same rule.
  return n.empty() ? kNoSprite : Sprites::Find(n);
}
std::vector<SpriteId> Props::SpriteList(std::string_view key) const {
  std::vector<SpriteId> out;
  for (auto& n : Strs(key)) out.push_back(Sprites::Find(n));
  return out;
}
ClipId Props::Clip(std::string_view key) const {
  std::string n = Str(key);
  return n.empty() ? kNoClip : Clips::Find(n);
}
std::vector<ClipId> Props::ClipList(std::string_view key) const {
  std::vector<ClipId> out;
  for (auto& n : Strs(key)) out.push_back(Clips::Find(n));
  return out;
}
TemplateId Props::Template(std::string_view key) const {
  std::string n = Str(key);
  return n.empty() ? kNoTemplate : Templates::Find(n);
}
// A missing key gives Props over a null node, whose getters return their defaults, so callers can
// read on without a check.
Props Props::Child(std::string_view key) const { return Props(Get(node_, key)); }

// ---- Components and templates ------------------------------------------

namespace Components {
void Register(std::string name, Factory f) { Factories()[std::move(name)] = std::move(f); }
bool Known(std::string_view name) { return Factories().count(std::string(name)) > 0; }
}  // namespace Components

namespace Templates {
void Add(std::string name, const json& desc) {
  auto& t = TT();
  if (auto it = t.ids.find(name); it != t.ids.end()) {
    // Adding a known name replaces the description but keeps the id, so ids handed out earlier
    // build the new version from now on.
    t.descs[it->second] = desc;
    return;
  }
  // The size before the push is the new index. The name is used as a map key before it is moved
  // into names.
  TemplateId id = static_cast<TemplateId>(t.names.size());
  t.ids[name] = id;
  t.names.push_back(std::move(name));
  t.descs.push_back(desc);
}

int LoadFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // With an error code a missing folder throws nothing; the loop is empty and the result is 0.
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified. Sorting settles which file wins when two define the same
  // template: the later path replaces the earlier.
  std::sort(files.begin(), files.end());
  int n = 0;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Parses without exceptions, returning a discarded value on bad input, and accepts comments in
    // the file.
    json j = json::parse(ss.str(), nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
      Log::Line("Templates: " + f.filename().string() + " is not a JSON object of templates");
      continue;
    }
    for (auto& [name, desc] : j.items()) {
      if (!desc.is_object()) {
        Log::Line("Templates: " + f.filename().string() + ": \"" + name + "\" is not an object");
        continue;
      }
      Add(name, desc);
      // Counts definitions read, so a template that replaces another is counted as well.
      ++n;
    }
  }
  return n;
}

TemplateId Find(std::string_view name) {
  auto& t = TT();
  std::string n(name);
  if (auto it = t.ids.find(n); it != t.ids.end()) return it->second;
  // insert reports whether the name is new, so each missing name is logged once until Clear.
  if (t.reported.insert(n).second) Log::Line("No template named \"" + n + "\"");
  return kNoTemplate;
}
const std::string& Name(TemplateId id) {
  static const std::string none;
  auto& t = TT();
  return (id >= 0 && static_cast<size_t>(id) < t.names.size()) ? t.names[id] : none;
}
// Ids start from 0 again afterwards, so those kept from before may name other templates or none.
void Clear() { TT() = TemplateTable(); }
}  // namespace Templates

// ---- Loader ------------------------------------------------------------

void Loader::Obj(ObjRef& field, const Props& p, std::string_view key) {
  std::string name = p.Str(key);
  if (name.empty()) return;
  // The lookup waits for Resolve because the named object may not be built yet. The field is
  // captured by reference and must still be at the same address then. An empty name has already
  // returned, leaving the field as it was.
  pending_.push_back([this, &field, name] { field = Find(name); });
}

void Loader::Objs(std::vector<ObjRef>& field, const Props& p, std::string_view key) {
  auto names = p.Strs(key);
  // Sized at once, so the list has its final length before the targets are known and a name that
  // is not found leaves an empty reference in its place.
  field.assign(names.size(), ObjRef{});
  for (size_t i = 0; i < names.size(); ++i)
    pending_.push_back([this, &field, i, n = names[i]] {
      // Guards against the list having been shortened before Resolve. The vector itself must still
      // exist.
      if (i < field.size()) field[i] = Find(n);
    });
}

void Loader::Binding(MethodBinding& b, const std::string& path) {
  // Splits at the last dot, as object names may contain dots: "@Menu/Play.Start" gives the target
  // "@Menu/Play" and the method "Start". The method is set now, the target in Resolve.
  auto dot = path.rfind('.');
  if (dot == std::string::npos) {
    Log::Line("UI binding \"" + path + "\" is not \"@Object.Method\"");
    return;
  }
  b.method = path.substr(dot + 1);
  std::string target = path.substr(0, dot);
  pending_.push_back([this, &b, target] { b.target = Find(target); });
}

ObjRef Loader::Find(std::string_view path) const {
  if (path.empty()) return {};
  if (path.front() == '@') path.remove_prefix(1);
  std::string_view first = path.substr(0, path.find('/'));
  GameObject* o = nullptr;
  // Objects of this build come first, so an instance of a template finds its own parts and not
  // those of another instance with the same names. Among equal names the one built first wins.
  for (ObjRef r : built_)
    if (GameObject* b = r.get(); b && b->name == first) { o = b; break; }
  // Falls back on the whole world, so a template can also name objects that were there before it.
  if (!o) o = FindObject(first);
  size_t pos = first.size();
  // pos stands on the slash before the next part. In "Menu/Panel/Ok" it goes from 4 to 10 to 13,
  // the length, stepping to "Panel" and then "Ok"; a missing child ends the walk with null.
  while (o && pos < path.size()) {
    size_t next = path.find('/', pos + 1);
    std::string_view part = path.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
    o = o->FindChild(part);
    pos = next == std::string_view::npos ? path.size() : next;
  }
  if (!o) {
    Log::Line("Scene data: no object \"" + std::string(path) + "\"");
    return {};
  }
  return o->ref();
}

GameObject* Loader::Build(const json& descIn, GameObject* parent) { return BuildAs(descIn, parent, -1); }

// Creates one object with its parts and then, through Build, its children. A negative active
// leaves the choice to the description, 0 and 1 override it. References stay pending until the
// caller runs Resolve, so every build must end with that.
GameObject* Loader::BuildAs(const json& descIn, GameObject* parent, int active) {
  // Declared out here because src may point to it for the rest of the build. Without a template
  // the description is used in place and not copied.
  json patched;
  const json* src = &descIn;
  if (descIn.contains("template")) {
    patched = Effective(descIn);
    src = &patched;
  }
  const json& desc = *src;
  Props p(&desc);
  bool on = active < 0 ? p.Bool("active", true) : active != 0;
  GameObject* o = World::Create(p.Str("name", "Object"), parent, on);
  // Recorded for Find, which searches these objects before the rest of the world.
  built_.push_back(o->ref());
  // During a world build the new object is also noted in the shared list. Instantiate relies on
  // this flag too and leaves out its own activation then.
  if (W().building) W().createdDuringBuild.push_back(o->ref());
  if (p.Has("tag")) o->SetTag(p.Str("tag"));
  o->localPosition = p.Vec("pos");
  o->localAngle = p.Float("angle");
  o->localScale = p.Vec("scale", {1, 1, 1});
  // A plain number is not a list, so Vec has just returned {1, 1, 1}; here it becomes an equal
  // scale in x and y.
  if (const json* s = Get(&desc, "scale"); s && s->is_number()) {
    float k = s->get<float>();
    o->localScale = {k, k, 1};
  }

  if (const json* b = Get(&desc, "body")) {
    auto* body = o->AddComponent<Body>();
    Props bp(b);
    body->mass = bp.Float("mass", 1);
    Vec3 v = bp.Vec("velocity");
    body->velocity = {v.x, v.y};
  }
  if (const json* c = Get(&desc, "collider")) {
    auto* col = o->AddComponent<Collider>();
    Props cp(c);
    // "circle" takes precedence, and a "box" beside it is not read. With neither key the collider
    // is a box of 1 by 1.
    if (cp.Has("circle")) {
      col->shape = Collider::Shape::Circle;
      col->radius = cp.Float("circle", 0.5f);
    } else {
      Vec3 s = cp.Vec("box", {1, 1, 0});
      col->size = {s.x, s.y};
    }
    Vec3 off = cp.Vec("offset");
    col->offset = {off.x, off.y};
  }
  if (const json* s = Get(&desc, "sprite")) {
    auto* sd = o->AddComponent<SpriteDrawer>();
    if (s->is_string()) {
      sd->sprite = Sprites::Find(s->get<std::string>());
    } else {
      Props sp(s);
      sd->sprite = sp.Sprite("name");
      sd->layer = sp.Int("layer");
      sd->order = sp.Int("order");
      if (const json* col = Get(s, "color")) sd->color = ParseColor(*col, sd->color);
    }
  }
  if (const json* f = Get(&desc, "frames")) {
    auto* an = o->AddComponent<SpriteAnimation>();
    Props fp(f);
    an->frames = fp.SpriteList("names");
    an->fps = fp.Float("fps", 12);
    an->loop = fp.Bool("loop");
  }
  if (const json* s = Get(&desc, "sound")) {
    auto* src = o->AddComponent<SoundSource>();
    Props sp(s);
    src->clip = sp.Clip("clip");
    src->loop = sp.Bool("loop");
    src->volume = sp.Float("volume", 1);
  }
  if (const json* c = Get(&desc, "camera")) {
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = Props(c).Float("size", 6);
  }
  if (const json* r = Get(&desc, "rect")) {
    auto* rect = o->AddComponent<UIRect>();
    // Reads from the object's own description, since "rect" is the size and its settings are keys
    // beside it. A "rect" that is not a list gives 100 by 40.
    Props rp(&desc);
    Vec3 s = rp.Vec("rect", {100, 40, 0});
    rect->size = {s.x, s.y};
    rect->world = rp.Bool("world");
    rect->layer = rp.Int("layer");
    // Keys and pads: "focus": an order number, or false to stay out of the focus.
    if (const json* f = Get(&desc, "focus")) {
      if (f->is_boolean()) rect->focusable = f->get<bool>();
      else rect->focusOrder = rp.Int("focus", rect->focusOrder);
    }
    rect->shortcut = rp.Str("shortcut");
    (void)r;
  }
  if (const json* t = Get(&desc, "text")) {
    auto* text = o->AddComponent<UIText>();
    if (t->is_string()) {
      text->text = t->get<std::string>();
    } else {
      Props tp(t);
      text->text = tp.Str("text");
      text->fontSize = tp.Float("size", 32);
      if (const json* col = Get(t, "color")) text->color = ParseColor(*col, text->color);
      std::string a = tp.Str("align", "center");
      // Any align other than "left" or "right" is centred.
      text->align = a == "left" ? UIText::Align::Left : a == "right" ? UIText::Align::Right : UIText::Align::Center;
    }
  }
  if (const json* im = Get(&desc, "image")) {
    auto* img = o->AddComponent<UIImage>();
    Props ip(im);
    img->sprite = ip.Sprite("sprite");
    if (const json* col = Get(im, "color")) img->color = ParseColor(*col, img->color);
    img->fillAmount = ip.Float("fill", 1);
  }
  if (const json* b = Get(&desc, "button")) {
    auto* btn = o->AddComponent<UIButton>();
    if (b->is_string()) {
      Binding(btn->onClick, b->get<std::string>());
    } else {
      Props bp(b);
      Binding(btn->onClick, bp.Str("onClick"));
      btn->interactable = bp.Bool("interactable", true);
    }
  }
  if (const json* t = Get(&desc, "toggle")) {
    auto* tg = o->AddComponent<UIToggle>();
    Props tp(t);
    tg->isOn = tp.Bool("on");
    tg->group = tp.Str("group");
    if (tp.Has("onTurnedOn")) Binding(tg->onTurnedOn, tp.Str("onTurnedOn"));
  }
  if (const json* a = Get(&desc, "animator"); a && a->is_object()) {
    auto* an = o->AddComponent<Animator>();
    for (auto& [trigger, keys] : a->items()) {
      // Entries with fewer than two elements are skipped and the rest kept; without a third
      // element the scale is 1. A trigger whose value is not a list still gets an empty clip.
      AnimClip clip;
      if (keys.is_array())
        for (auto& k : keys)
          if (k.is_array() && k.size() >= 2)
            clip.keys.push_back({k[0].get<float>(), k[1].get<float>(), k.size() > 2 ? k[2].get<float>() : 1.f});
      an->clips[trigger] = std::move(clip);
    }
  }
  // Runs after the built-in parts, so Load finds them on the object, but before the children
  // exist. References to children must therefore go through the loader's Obj, Objs or Binding.
  if (const json* comps = Get(&desc, "components"); comps && comps->is_object()) {
    for (auto& [type, props] : comps->items()) {
      auto it = Factories().find(type);
      if (it == Factories().end()) {
        Log::Line("Scene data: unknown component \"" + type + "\" on " + o->name);
        continue;
      }
      // The result is used unchecked, so a registered factory must return a behaviour.
      Behaviour* b = it->second(*o);
      // The description lives only during the build: Load copies what it needs.
      b->Load(Props(&props), *this);
    }
  }
  // Children go through Build, so each follows its own "active"; an override given to BuildAs
  // holds for the root alone.
  if (const json* kids = Get(&desc, "children"); kids && kids->is_array())
    for (auto& k : *kids)
      if (k.is_object()) Build(k, o);
  return o;
}

void Loader::Resolve() {
  // Taken out of the member first, so a second Resolve does not run the same lookups again and the
  // list being walked cannot change underneath.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& f : pending) f();
}

// ---- Instantiate, remove, scenes ---------------------------------------

GameObject* Instantiate(TemplateId t, Vec3 position, bool active) {
  auto& tt = TT();
  // Covers kNoTemplate and ids past the end; callers must expect null.
  if (t < 0 || static_cast<size_t>(t) >= tt.descs.size()) return nullptr;
  Loader l;
  GameObject* root = l.BuildAs(tt.descs[t], nullptr, active ? 1 : 0);
  // Position first, then references, then activation, so that whatever World::Activated sets off
  // sees a placed object with its references filled in.
  root->SetPosition(position);
  l.Resolve();
  // While the world is being built this is left out; the object is in createdDuringBuild instead.
  // An object that starts inactive is not announced either.
  if (!W().building && root->activeInHierarchy()) World::Activated(root);
  return root;
}

bool BuildSceneFromFile(const std::string& relativePath) {
  auto text = Resources::ReadFile(relativePath);
  if (!text) {
    Log::Line("Scene file missing: " + relativePath);
    return false;
  }
  json j = json::parse(*text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    Log::Line("Scene file is not valid JSON: " + relativePath);
    return false;
  }
  // Filters are set before the first object is created. Entries that are not a pair of texts are
  // passed over.
  if (auto it = j.find("physics"); it != j.end() && it->is_array())
    for (auto& pair : *it)
      if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
        Physics::SetPairFilter(pair[0].get<std::string>(), pair[1].get<std::string>());
  // One loader serves the whole scene and resolves after the last object, so objects may refer to
  // each other in whatever order the file lists them.
  Loader l;
  if (auto it = j.find("objects"); it != j.end() && it->is_array())
    for (auto& o : *it)
      if (o.is_object()) l.Build(o, nullptr);
  l.Resolve();
  return true;
}

// Walks the slots in order and returns the first match, so with equal names the slot order
// decides. Objects being removed are skipped; whether an object is active is not looked at.
GameObject* FindObject(std::string_view name) {
  for (auto& s : W().slots)
    if (s.obj && !World::Removing(s.obj.get()) && s.obj->name == name) return s.obj.get();
  return nullptr;
}

}  // namespace sv
