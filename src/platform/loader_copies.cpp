// A template's behaviours, kept as its first copy read them and copied into
// the copies after it, with the references each asked for asked again for
// the copy's own fields.
#include "platform/data.h"
#include "platform/data_internal.h"
#include "platform/prototype.h"

namespace sv {

namespace {
const char* StartOf(const Behaviour& b) { return static_cast<const char*>(dynamic_cast<const void*>(&b)); }
}  // namespace

bool Loader::KeepBehaviour(KeptObject& into, const Components::Copying& c, const Behaviour& b, size_t firstAsked) {
  if (!c.keep) return false;
  const char* start = StartOf(b);
  KeptBehaviour k{nullptr, c.add, {}};
  for (size_t i = firstAsked; i < pending_.size(); ++i) {
    const Pending& p = pending_[i];
    const char* field = static_cast<const char*>(p.field);
    // A field outside the behaviour (in a list it owns, say) has no place
    // in a copy that could be worked out: such a behaviour is read anew.
    if (field < start || field >= start + c.size) return false;
    k.refs.push_back({static_cast<size_t>(field - start), p.index, p.name, p.set});
  }
  k.read = Prototype::KeepBehaviour(c, b);
  into.behaviours->push_back(std::move(k));
  return true;
}

void Loader::CopyBehaviours(GameObject& o, const KeptObject& kept) {
  for (const KeptBehaviour& k : *kept.behaviours) {
    Behaviour* b = Prototype::AddBehaviour(k, o);
    char* start = const_cast<char*>(StartOf(*b));
    for (const KeptBehaviour::Reference& r : k.refs) Ask(start + r.offset, r.index, r.name, r.set);
  }
}

}  // namespace sv
