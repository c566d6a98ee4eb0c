// Where the advertising identifiers and the simulated adverts' timings come
// from: built-in defaults, then resources/ads.json, then the environment,
// then a file named on the command line. Later sources win, key by key.
//
// No production identifier is built in: an empty one means the service's
// public test identifier is used (the controllers hold those).
#pragma once
#include <functional>
#include <string>

namespace sv::Ads {

// How the built-in simulated provider behaves (real seconds, not game time).
struct SimulatedOptions {
  float fillDelay = 1.0f;            // from a load to its fill
  float rewardedSeconds = 5.0f;      // watched this long, a rewarded advert pays out
  float interstitialSeconds = 3.0f;  // an interstitial can be closed after this long
  int failEvery = 0;                 // every n-th load fails to fill (0: none fails)
};

struct Config {
  std::string appId;          // production app identifier
  std::string rewardId;       // rewarded unit of the play scene
  std::string rewardEndId;    // rewarded unit of the end scene
  std::string interstitialId; // interstitial unit
  std::string testDeviceId;   // registered test device (empty: none)
  SimulatedOptions simulated;
};

// The configuration the controllers read when they are created.
const Config& config();
void SetConfig(Config c);

// Reads a JSON file of configuration over `c`, only the keys it holds. A file
// that cannot be read or is not a valid configuration leaves `c` as it was and
// writes one log line; returns whether it was applied.
bool ReadConfigFile(const std::string& path, Config& c);
// The same from text already read.
bool ReadConfigText(const std::string& text, const std::string& what, Config& c);
// STARVEIL_AD_APP_ID, STARVEIL_AD_REWARD_ID, STARVEIL_AD_REWARD_END_ID,
// STARVEIL_AD_INTERSTITIAL_ID, STARVEIL_AD_TEST_DEVICE: each one set (even
// empty) replaces its value.
using EnvLookup = std::function<const char*(const char*)>;
void ApplyEnvironment(Config& c, const EnvLookup& getenv);
// Defaults, then `resourcesFile`, the environment and `commandLineFile` (when not empty).
Config LoadConfig(const std::string& resourcesFile, const std::string& commandLineFile, const EnvLookup& getenv);

}  // namespace sv::Ads
