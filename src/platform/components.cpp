// The behaviours scene data may name, by name.
#include <unordered_map>

#include "platform/data.h"
#include "platform/data_internal.h"

namespace sv {

namespace {
// Built on first use, so registration works from static initialisers in other files, whatever
// their order.
std::unordered_map<std::string, Components::Kind>& Kinds() {
  static auto* k = new std::unordered_map<std::string, Components::Kind>();
  return *k;
}
int gGeneration = 0;
}  // namespace

namespace Components {
void Register(std::string name, Factory f, Copying copying) {
  Kinds()[std::move(name)] = Kind{std::move(f), copying};
  // Moves on for replacements as well as new names.
  ++gGeneration;
}
bool Known(std::string_view name) { return Kinds().count(std::string(name)) > 0; }

// The pointer survives later registrations, as map nodes do not move; registering the same name
// again overwrites the Kind it points to.
const Kind* Find(const std::string& name) {
  auto it = Kinds().find(name);
  return it == Kinds().end() ? nullptr : &it->second;
}

int generation() { return gGeneration; }
}  // namespace Components

}  // namespace sv
