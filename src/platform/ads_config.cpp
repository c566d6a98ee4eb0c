/*
 * Builds the advertising configuration by laying JSON files and environment values over the
 * built-in defaults. LoadConfig fixes the order of the sources, and each one writes over the same
 * Config, so a later source replaces only the values it names. A file is checked as a whole before
 * it counts, and a rejected one is logged and skipped. The result becomes visible through config()
 * only once it is passed to SetConfig.
 */
#include "platform/ads_config.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace sv::Ads {

namespace {
using nlohmann::json;

// One instance for the whole program, never deleted. SetConfig assigns into it, so a reference
// obtained from config() sees the new values.
Config& Current() {
  static Config* c = new Config();
  return *c;
}

// Ties a JSON key and an environment variable to the Config member they fill. Apply and
// ApplyEnvironment both walk the table, so a new row serves both sources.
struct TextKey {
  const char* key;
  const char* env;
  std::string Config::*field;
};
constexpr TextKey kTextKeys[] = {
    {"appId", "STARVEIL_AD_APP_ID", &Config::appId},
    {"rewardId", "STARVEIL_AD_REWARD_ID", &Config::rewardId},
    {"rewardEndId", "STARVEIL_AD_REWARD_END_ID", &Config::rewardEndId},
    {"interstitialId", "STARVEIL_AD_INTERSTITIAL_ID", &Config::interstitialId},
    {"testDeviceId", "STARVEIL_AD_TEST_DEVICE", &Config::testDeviceId},
};

// A finite number within [lo, hi], or an error text.
std::string Number(const json& v, const char* key, float lo, float hi, float& out) {
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    return std::string("\"") + key + "\" is not a number";
  // Compared as a double, before narrowing to float. The bounds are inclusive: with hi at 3600,
  // 3600 passes and 3600.5 is refused.
  double d = v.get<double>();
  if (d < lo || d > hi) return std::string("\"") + key + "\" is out of range";
  out = static_cast<float>(d);
  return {};
}

// Fills `c` from `j`; returns what is wrong (empty when nothing is).
std::string Apply(const json& j, Config& c) {
  // Stops at the first problem, when earlier keys may already be written to c, so the caller must
  // pass a copy it can throw away. Unknown keys count as errors, which means one misspelt key
  // rejects the whole file.
  if (!j.is_object()) return "not a JSON object";
  for (auto& [key, value] : j.items()) {
    const TextKey* text = nullptr;
    for (const TextKey& t : kTextKeys)
      if (key == t.key) text = &t;
    if (text) {
      if (!value.is_string()) return "\"" + key + "\" is not a text";
      c.*(text->field) = value.get<std::string>();
      continue;
    }
    if (key != "simulated") return "unknown key \"" + key + "\"";
    if (!value.is_object()) return "\"simulated\" is not an object";
    for (auto& [k, v] : value.items()) {
      std::string err;
      SimulatedOptions& s = c.simulated;
      if (k == "fillDelay") {
        err = Number(v, "fillDelay", 0, 3600, s.fillDelay);
      } else if (k == "rewardedSeconds") {
        err = Number(v, "rewardedSeconds", 0.1f, 3600, s.rewardedSeconds);
      } else if (k == "interstitialSeconds") {
        err = Number(v, "interstitialSeconds", 0, 3600, s.interstitialSeconds);
      } else if (k == "failEvery") {
        // The type is tested first, so 2.0 is refused although its value is whole. The upper limit
        // keeps the cast to int within range.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
          err = "\"failEvery\" is not a whole number from 0 up";
        else
          s.failEvery = static_cast<int>(v.get<long long>());
      } else {
        err = "unknown key \"simulated." + k + "\"";
      }
      if (!err.empty()) return err;
    }
  }
  return {};
}
}  // namespace

const Config& config() { return Current(); }
void SetConfig(Config c) { Current() = std::move(c); }

bool ReadConfigText(const std::string& text, const std::string& what, Config& c) {
  // These arguments make the parser return a discarded value instead of throwing, and let it
  // accept comments in the text.
  json j = json::parse(text, nullptr, false, true);
  // Applied to a copy: a file with one bad value contributes nothing.
  Config next = c;
  std::string err = j.is_discarded() ? "not valid JSON" : Apply(j, next);
  if (!err.empty()) {
    Log::Line("Ads: " + what + ": " + err + "; its values are not used");
    return false;
  }
  c = std::move(next);
  return true;
}

bool ReadConfigFile(const std::string& path, Config& c) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Line("Ads: cannot read " + path + "; its values are not used");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ReadConfigText(ss.str(), path, c);
}

// A null result from the lookup keeps the current value, while an empty string replaces it. Only
// the text keys can be set this way; the simulated options come from files alone.
void ApplyEnvironment(Config& c, const EnvLookup& getenv) {
  if (!getenv) return;
  for (const TextKey& t : kTextKeys)
    if (const char* v = getenv(t.env)) c.*(t.field) = v;
}

// If the first file sets fillDelay to 2 and the command line file sets 0.5, the result is 0.5. If
// the second file is rejected, the 2 stays.
Config LoadConfig(const std::string& resourcesFile, const std::string& commandLineFile, const EnvLookup& getenv) {
  Config c;
  if (!resourcesFile.empty()) ReadConfigFile(resourcesFile, c);
  ApplyEnvironment(c, getenv);
  if (!commandLineFile.empty()) ReadConfigFile(commandLineFile, c);
  return c;
}

}  // namespace sv::Ads
