// Without a sound card, ALSA and OpenAL Soft each print their own lines to
// the terminal before our one log line says the game runs silent. Unless the
// player has set ALSOFT_LOGLEVEL (asking for OpenAL's lines), both libraries
// are told to keep quiet before the first device opens.
#pragma once

namespace sv::desktop {

// True when the libraries were quietened, false when the player's own
// ALSOFT_LOGLEVEL is left to speak.
bool QuietAudioLibraryLogs();

}  // namespace sv::desktop
