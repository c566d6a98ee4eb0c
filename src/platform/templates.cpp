// The templates' table: descriptions by name, read from resources/templates.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/data.h"
#include "platform/data_internal.h"
#include "platform/log.h"
#include "platform/name_table.h"
#include "platform/prototype.h"

namespace sv {

using nlohmann::json;

namespace {
// Turns JSON text into descriptions filed under numeric ids, and works out on request what each
// one amounts to once the templates it is based on are merged in. Loading runs from folder to text
// to Add, which stores the raw description; merging waits until ResolvedOf is first asked and is
// then cached. All functions share one Table, whose descs, origins and copied are indexed by the
// same id and so must grow together. Add and Clear drop the cache, so pointers to resolved data
// must not be held across them.
struct Table {
  NameTable names;
  std::vector<json> descs;           // by id
  std::vector<std::string> origins;  // by id: the file, for messages
  std::vector<bool> copied;          // by id: a copy was made (its problems are told)
  std::unordered_set<std::string> reported;
  // By id, made when first asked for; all dropped when a template is added,
  // since any of them may be based on the one added.
  struct Kept {
    TemplateTable::Resolved r;
    json merged;  // the description, when based on another
    Prototype proto;
  };
  // Held by pointer so that resizing the vector moves no Kept: r.desc may point at merged in the
  // same Kept, and callers hold pointers into it.
  std::vector<std::unique_ptr<Kept>> resolved;
};
// Allocated once and never deleted, so code that runs during static destruction can still reach
// it.
Table& TT() {
  static auto* t = new Table();
  return *t;
}
}  // namespace

namespace Templates {
void Add(std::string name, const json& desc, std::string origin) {
  auto& t = TT();
  if (origin.empty()) origin = "template \"" + name + "\"";
  auto id = static_cast<size_t>(t.names.Add(name));
  t.resolved.clear();
  // A known name is replaced in place and keeps its id. The pushes below rely on a new name
  // getting the next free id: with 3 stored, id 3.
  if (id < t.descs.size()) {
    t.descs[id] = desc;
    t.origins[id] = std::move(origin);
    t.copied[id] = false;  // new data: its problems are told again
    return;
  }
  t.descs.push_back(desc);
  t.origins.push_back(std::move(origin));
  t.copied.push_back(false);
}

int LoadText(std::string_view text, const std::string& origin) {
  std::optional<json> j = ParseDataText(text, origin);
  if (!j) return 0;
  if (!j->is_object()) {
    Log::Line(origin + ": should be an object of templates ({\"Name\": {...}, ...}); the file is not read");
    return 0;
  }
  int n = 0;
  for (auto& [name, desc] : j->items()) {
    if (!desc.is_object()) {
      Log::Line(origin + ": template \"" + name + "\" should be an object, not " + Shown(desc) + "; left out");
      continue;
    }
    Add(name, desc, origin);
    ++n;
  }
  return n;
}

int LoadFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // With ec given, a folder that cannot be opened yields an empty range instead of throwing, and
  // the result is 0.
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified, and a later file replaces templates of the same name; sorting
  // makes the winner the same everywhere.
  std::sort(files.begin(), files.end());
  // Messages name the file as "templates/enemies.json".
  std::string folder = fs::path(dir).filename().string();
  // A trailing slash leaves the last part empty: "resources/templates/" needs its parent path to
  // give "templates".
  if (folder.empty()) folder = fs::path(dir).parent_path().filename().string();
  int n = 0;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    n += LoadText(ss.str(), folder + "/" + f.filename().string());
  }
  return n;
}

TemplateId Find(std::string_view name) {
  auto& t = TT();
  if (int id = t.names.Find(name); id != NameTable::kNone) return id;
  std::string n(name);
  if (t.reported.insert(n).second) Log::Line("No template named \"" + n + "\"");
  return kNoTemplate;
}

const std::string& Name(TemplateId id) { return TT().names.Name(id); }
// Forgets the reported names too, so a missing one is logged again.
void Clear() { TT() = Table(); }
}  // namespace Templates

namespace TemplateTable {
const json* Desc(TemplateId id) {
  auto& t = TT();
  return t.names.Holds(id) ? &t.descs[static_cast<size_t>(id)] : nullptr;
}

const std::string& Origin(TemplateId id) {
  static const std::string none = "scene data";
  auto& t = TT();
  return t.names.Holds(id) ? t.origins[static_cast<size_t>(id)] : none;
}

// True once per id, until Add replaces that description.
bool FirstCopy(TemplateId id) {
  auto& t = TT();
  if (!t.names.Holds(id) || t.copied[static_cast<size_t>(id)]) return false;
  t.copied[static_cast<size_t>(id)] = true;
  return true;
}

// Recurses down to the root, then lays each description over its base: {"hp": 5, "speed": 2} under
// {"template": "Base", "hp": 9} gives {"hp": 9, "speed": 2}. The bases visited are left in chain,
// nearest first.
json Effective(const json& desc, std::vector<TemplateId>& chain, const PropsReport& report) {
  auto it = desc.find("template");
  if (it == desc.end() || !it->is_string()) return desc;
  TemplateId id = Templates::Find(it->get_ref<const std::string&>());
  if (id == kNoTemplate) return desc;
  json patch = desc;
  patch.erase("template");
  // The starting template is not in chain itself, so A based on B based on A is cut when B comes
  // up a second time.
  if (std::find(chain.begin(), chain.end(), id) != chain.end()) {
    report.Problem("template \"" + Templates::Name(id) + "\" is based on itself; cut there");
    return patch;
  }
  if (chain.size() >= static_cast<size_t>(kMaxTemplateDepth)) {
    report.Problem("templates based on templates more than " + std::to_string(kMaxTemplateDepth) +
                   " deep; cut at \"" + Templates::Name(id) + "\"");
    return patch;
  }
  chain.push_back(id);
  json base = Effective(*Desc(id), chain, report);
  // By the merge patch rules, a null in the patch removes the base's key, nested objects merge,
  // and arrays are replaced whole.
  base.merge_patch(patch);
  return base;
}

const Resolved* ResolvedOf(TemplateId id) {
  auto& t = TT();
  const json* desc = Desc(id);
  if (!desc) return nullptr;
  auto at = static_cast<size_t>(id);
  if (t.resolved.size() <= at) t.resolved.resize(t.descs.size());
  if (!t.resolved[at]) {
    auto k = std::make_unique<Table::Kept>();
    // Without a base, this points straight into descs and nothing is copied.
    k->r.desc = desc;
    if (auto it = desc->find("template"); it != desc->end() && it->is_string()) {
      PropsReport keep(&k->r.problems);
      k->merged = Effective(*desc, k->r.chain, keep);
      k->r.desc = &k->merged;
    }
    t.resolved[at] = std::move(k);
  }
  return &t.resolved[at]->r;
}

Prototype* PrototypeOf(TemplateId id) {
  // Called for its effect as well: it makes the cache entry that the next line indexes.
  if (!ResolvedOf(id)) return nullptr;
  return &TT().resolved[static_cast<size_t>(id)]->proto;
}
}  // namespace TemplateTable

}  // namespace sv
