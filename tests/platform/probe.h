// A behaviour that writes down what the engine does to it, for engine tests.
#pragma once
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include <nlohmann/json.hpp>

namespace svtest {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

class Probe : public sv::Behaviour {
 public:
  std::string id;
  int updates = 0;
  float lastDt = -1;
  std::vector<std::string> contacts;
  void Load(const sv::Props& p, sv::Loader&) override;
  void Awake() override { Events().push_back(id + ".Awake"); }
  void OnEnable() override { Events().push_back(id + ".OnEnable"); }
  void OnDisable() override { Events().push_back(id + ".OnDisable"); }
  void Start() override { Events().push_back(id + ".Start"); }
  void Update() override;
  void OnDestroy() override { Events().push_back(id + ".OnDestroy"); }
  void OnTriggerEnter2D(sv::Collider& c) override { contacts.push_back("+" + c.gameObject().name); }
  void OnTriggerExit2D(sv::Collider& c) override { contacts.push_back("-" + c.gameObject().name); }
  void Ping() { Events().push_back(id + ".Ping"); }
  void Deactivate() { gameObject().SetActive(false); }
  const sv::MethodTable* Methods() const override {
    static const sv::MethodTable t{SV_METHOD(Probe, Ping), SV_METHOD(Probe, Deactivate)};
    return &t;
  }
};

// Description of an object with a Probe; `id` names it in the events.
nlohmann::json ProbeDesc(const std::string& id, bool active = true);
// Builds it as part of the scene being built (inside a scene builder).
sv::GameObject* MakeProbe(const std::string& id, bool active = true);
void RegisterProbe();

}  // namespace svtest
