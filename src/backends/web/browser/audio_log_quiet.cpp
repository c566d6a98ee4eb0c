// The browser's OpenAL is Emscripten's, on Web Audio: it loads no sound
// library that would print to a terminal, so there is nothing to quieten
// (the desktop's way of doing it, dlopen, would stop the program here).
#include "backends/desktop/audio_log_quiet.h"

namespace sv::desktop {

bool QuietAudioLibraryLogs() { return false; }

}  // namespace sv::desktop
