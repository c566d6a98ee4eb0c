// The one world, tags, and handles to objects.
#include <string>
#include <vector>

#include "platform/name_table.h"
#include "platform/world_internal.h"

namespace sv {

namespace {
// Tag 0 is "Untagged": what an object has until it is given a tag.
NameTable& TagTable() {
  static NameTable t = [] {
    NameTable n;
    n.Add("Untagged");
    return n;
  }();
  return t;
}
}  // namespace

namespace detail {
SlotTable<ObjectSlot>* objectSlots = nullptr;
std::atomic<WorldState*> world{nullptr};

WorldState& MakeWorld() {
  static WorldState* w = [] {
    auto* made = new WorldState();  // lives for the program; Reset renews it in place
    objectSlots = &made->slots;
    world.store(made, std::memory_order_release);
    return made;
  }();
  return *w;
}
}  // namespace detail

TagId InternTag(std::string_view tag) { return TagTable().Add(tag); }

const std::string& TagName(TagId id) {
  auto& t = TagTable();
  return t.Name(t.Holds(id) ? id : 0);
}

GameObject* Resolve(ObjRef r) { return r.get(); }

ObjRef Component::objectRef() const { return owner_ ? owner_->ref() : ObjRef{}; }

}  // namespace sv
