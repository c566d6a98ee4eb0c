// Reads sound effects from their JSON description.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/effect.h"

namespace sv::synth {

// One effect: either a single voice's parameters, or {"layers": [voices],
// "volume": v}; either may add "loop" and "crossfade". Problems go to
// `errors` as lines starting with `where`; then there is no effect.
std::optional<EffectDef> ReadEffect(const nlohmann::json& j, const std::string& where,
                                    std::vector<std::string>& errors);

}  // namespace sv::synth
