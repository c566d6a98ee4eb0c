// Renders the game's sound clips to .wav files, to listen to them and
// measure them (sox clip.wav -n stat).
//
//   render_sound [--resources DIR] [--out DIR] [--repeat N] [NAME ...]
//
// No names: every clip. --repeat writes looping clips N times over, so the
// seam can be heard.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "synth/sound_library.h"

#ifndef STARVEIL_SOURCE_RESOURCES
#define STARVEIL_SOURCE_RESOURCES "resources"
#endif

namespace {

// WAV numbers go low byte first. Shifting the bytes out by hand gives that order on any machine:
// 44100 (0xAC44) is written as 44 AC 00 00.
void Put32(std::ofstream& f, uint32_t v) {
  const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
  f.write(b, 4);
}
void Put16(std::ofstream& f, uint16_t v) {
  const char b[2] = {char(v & 0xff), char(v >> 8)};
  f.write(b, 2);
}

// The header carries the sizes, so they are worked out before any sample is written. The result is
// the stream's state at the end, so a write that has failed by then counts as well as a failed
// open.
bool WriteWav(const std::string& path, const sv::synth::Pcm& pcm, int repeat) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2 * repeat);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the format chunk
  // and 8 for the data chunk's header make 36, plus the samples.
  Put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // plain PCM
  Put16(f, static_cast<uint16_t>(pcm.channels));
  Put32(f, static_cast<uint32_t>(pcm.rate));
  // Bytes per second: 44100 Hz in mono gives 88200. The next field is the bytes in one sample
  // across all channels.
  Put32(f, static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
  Put16(f, static_cast<uint16_t>(pcm.channels * 2));
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, dataBytes);
  for (int r = 0; r < repeat; ++r)
    for (int16_t s : pcm.samples) Put16(f, static_cast<uint16_t>(s));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources = STARVEIL_SOURCE_RESOURCES, out = ".";
  int repeat = 1;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option with nothing after it falls through and is taken as a clip name. A repeat that is
    // zero, negative or not a number becomes 1.
    if ((a == "--resources" || a == "--out" || a == "--repeat") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--resources") resources = v;
      else if (a == "--out") out = v;
      else repeat = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: render_sound [--resources DIR] [--out DIR] [--repeat N] [NAME ...]\n");
      return 0;
    } else {
      names.push_back(a);
    }
  }

  std::vector<std::string> errors;
  auto start = std::chrono::steady_clock::now();
  auto clips = sv::synth::RenderSoundLibrary(resources, &errors);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::printf("rendered %zu clips in %.1f ms\n", clips.size(), ms);

  if (names.empty())
    for (const auto& [name, pcm] : clips) names.push_back(name);
  // This is the exit code, not a count. A rendering error sets it, but the clips that did render
  // are still written.
  int failures = errors.empty() ? 0 : 1;
  for (const auto& name : names) {
    auto it = clips.find(name);
    if (it == clips.end()) {
      std::fprintf(stderr, "no clip \"%s\"\n", name.c_str());
      failures = 1;
      continue;
    }
    const auto& pcm = it->second;
    double sum = 0;
    int peak = 0;
    for (int16_t s : pcm.samples) {
      sum += double(s) * s;
      // Widening to int first matters for -32768, whose absolute value doesn't fit in 16 bits.
      peak = std::max(peak, std::abs(int(s)));
    }
    // Scaled so that 1.0 is full level; an empty clip gives 0 instead of dividing by zero.
    double rms = pcm.samples.empty() ? 0 : std::sqrt(sum / pcm.samples.size()) / 32768;
    std::string path = out + "/" + name + ".wav";
    // A clip that doesn't loop is written once, whatever --repeat says.
    if (!WriteWav(path, pcm, pcm.loop ? repeat : 1)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      failures = 1;
      continue;
    }
    std::printf("%-10s %7.3f s  %s  peak %.3f  rms %.3f  -> %s\n", name.c_str(), pcm.seconds(),
                pcm.loop ? "loop" : "once", peak / 32768.0, rms, path.c_str());
  }
  return failures;
}
