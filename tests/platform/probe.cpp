/*
 * Builds objects that carry a Probe, from data naming the behaviour and its id, and records the
 * count and latest time step of its updates.
 */
#include "platform/probe.h"

#include "platform/data.h"
#include "platform/time.h"
#include <nlohmann/json.hpp>

namespace svtest {

void Probe::Update() {
  ++updates;
  lastDt = sv::Time::deltaTime();
}

void Probe::Load(const sv::Props& p, sv::Loader&) { id = p.Str("id"); }

void RegisterProbe() { sv::Components::Register<Probe>("Probe"); }

nlohmann::json ProbeDesc(const std::string& id, bool active) {
  return {{"name", id}, {"active", active}, {"components", {{"Probe", {{"id", id}}}}}};
}

sv::GameObject* MakeProbe(const std::string& id, bool active) {
  RegisterProbe();
  sv::Loader l;
  sv::GameObject* o = l.Build(ProbeDesc(id, active), nullptr);
  // Comes after Build, once the object the loader resolves exists.
  l.Resolve();
  return o;
}

}  // namespace svtest
