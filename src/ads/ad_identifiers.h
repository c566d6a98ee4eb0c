// Which identifier a controller sends: the one set on its scene object, else
// the configured production one, else the service's public test identifier.
#pragma once
#include <string>

inline std::string PickAdIdentifier(const std::string& onObject, const std::string& configured,
                                    const std::string& test) {
  if (!onObject.empty()) return onObject;
  return configured.empty() ? test : configured;
}
