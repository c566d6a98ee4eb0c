// The one world, tags, and handles to objects.
#include <string>
#include <vector>

#include "platform/world_internal.h"

namespace sv {

namespace {
std::vector<std::string>& TagTable() {
  static std::vector<std::string> t{"Untagged"};
  return t;
}
}  // namespace

WorldState& W() {
  static WorldState* w = new WorldState();  // lives for the program; Reset renews it
  return *w;
}

TagId InternTag(std::string_view tag) {
  auto& t = TagTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == tag) return static_cast<TagId>(i);
  t.emplace_back(tag);
  return static_cast<TagId>(t.size() - 1);
}

const std::string& TagName(TagId id) {
  auto& t = TagTable();
  return (id >= 0 && static_cast<size_t>(id) < t.size()) ? t[id] : t[0];
}

GameObject* ObjRef::get() const { return Follow(*this); }

GameObject* Resolve(ObjRef r) { return r.get(); }

ObjRef Component::objectRef() const { return owner_ ? owner_->ref() : ObjRef{}; }

}  // namespace sv
