// The behaviours scene data may name, by name.
#include <unordered_map>

#include "platform/data.h"
#include "platform/data_internal.h"

namespace sv {

namespace {
// Made on first use, so registering during static initialisation works in whatever order files are
// initialised.
std::unordered_map<std::string, Components::Factory>& Factories() {
  static auto* f = new std::unordered_map<std::string, Components::Factory>();
  return *f;
}
}  // namespace

namespace Components {
void Register(std::string name, Factory f) { Factories()[std::move(name)] = std::move(f); }
bool Known(std::string_view name) { return Factories().count(std::string(name)) > 0; }

// Uses find, as indexing would insert an empty factory for an unknown name. The caller must handle
// null.
Behaviour* Add(const std::string& name, GameObject& o) {
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : it->second(o);
}
}  // namespace Components

}  // namespace sv
