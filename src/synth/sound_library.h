// Every clip of the game, from resources/sound/effects.json and
// resources/sound/music.json: read as definitions (quick), or rendered whole.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "synth/effect.h"
#include "synth/music.h"
#include "synth/pcm.h"

namespace sv::synth {

// The sound data as read, in file order, each entry by its clip name.
struct SoundDefs {
  std::vector<std::pair<std::string, EffectDef>> effects;
  std::vector<std::pair<std::string, std::shared_ptr<const TrackDef>>> tracks;
};

// Each file is an object of clips by name. A bad entry gives a line in
// `errors` (naming the file and the entry) and is left out; an unreadable
// file leaves out all its clips. Never throws.
SoundDefs ReadSoundLibrary(const std::string& resourcesDir, std::vector<std::string>* errors);

std::map<std::string, Pcm> RenderEffects(const std::string& jsonText, const std::string& fileName,
                                         std::vector<std::string>* errors);
std::map<std::string, Pcm> RenderMusic(const std::string& jsonText, const std::string& fileName,
                                       std::vector<std::string>* errors);

// Both files of `resourcesDir`/sound/, every clip rendered whole.
std::map<std::string, Pcm> RenderSoundLibrary(const std::string& resourcesDir, std::vector<std::string>* errors);

}  // namespace sv::synth
