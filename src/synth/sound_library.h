// Every clip of the game, rendered from resources/sound/effects.json and
// resources/sound/music.json.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "synth/pcm.h"

namespace sv::synth {

// Each file is an object of clips by name. A bad entry gives a line in
// `errors` (naming the file and the entry) and is left out; an unreadable
// file leaves out all its clips. Never throws.
std::map<std::string, Pcm> RenderEffects(const std::string& jsonText, const std::string& fileName,
                                         std::vector<std::string>* errors);
std::map<std::string, Pcm> RenderMusic(const std::string& jsonText, const std::string& fileName,
                                       std::vector<std::string>* errors);

// Both files of `resourcesDir`/sound/.
std::map<std::string, Pcm> RenderSoundLibrary(const std::string& resourcesDir, std::vector<std::string>* errors);

}  // namespace sv::synth
