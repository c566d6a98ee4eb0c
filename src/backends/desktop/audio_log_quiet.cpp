#include "backends/desktop/audio_log_quiet.h"

#include <dlfcn.h>

#include <cstdlib>

namespace sv::desktop {
namespace {

// alsa-lib's error handler type, declared here so that the game needs no ALSA
// headers: OpenAL Soft loads the library itself when it tries ALSA.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  // Kept loaded for the life of the program, so OpenAL Soft gets this same
  // instance, handler included.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // no ALSA on this machine: nothing to quieten
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(IgnoreAlsaError);
}

}  // namespace

bool QuietAudioLibraryLogs() {
  static const bool quiet = [] {
    if (std::getenv("ALSOFT_LOGLEVEL")) return false;  // the player wants the libraries' own lines
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // OpenAL Soft reads it when its first device opens
    QuietAlsa();
    return true;
  }();
  return quiet;
}

}  // namespace sv::desktop
