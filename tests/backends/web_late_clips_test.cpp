// Sound that arrives after the game has started: clips synthesized a slice
// at a time, and plays that wait for their clip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backends/web/late_clip_device.h"
#include "backends/web/sound_slicer.h"
#include "synth/sound_library.h"

using namespace sv;
using namespace sv::web;
namespace fs = std::filesystem;

namespace {

// What the device behind was asked to do, in order.
class Recorder : public AudioDevice {
 public:
  std::vector<std::string> calls;
  // The clip each source is playing. It backs IsPlaying, so the recorder answers like a device
  // whose clips never end by themselves.
  std::map<int, ClipId> playing;
  void Play(int source, ClipId clip, bool loop, float volume) override {
    // The volume is cut to three characters, so 0.5 is logged as "0.5" and not "0.500000".
    calls.push_back("play " + std::to_string(source) + " " + std::to_string(clip) + (loop ? " loop " : " once ") +
                    std::to_string(volume).substr(0, 3));
    // Playing no clip leaves the source silent, so it must not count as playing.
    if (clip == kNoClip)
      playing.erase(source);
    else
      playing[source] = clip;
  }
  void PlayOneShot(int source, ClipId clip, float) override {
    // One-shots are logged but do not occupy the source, so IsPlaying is unaffected.
    calls.push_back("shot " + std::to_string(source) + " " + std::to_string(clip));
  }
  void Stop(int source) override {
    calls.push_back("stop " + std::to_string(source));
    playing.erase(source);
  }
  bool IsPlaying(int source) const override { return playing.count(source) > 0; }
};

TEST(WebLateClips, APlayWaitsForItsClipAndStartsWhenItArrives) {
  Recorder inner;
  LateClipDevice d(inner);
  const ClipId music = 10, music2 = 11, bang = 12, ready = 13;
  // Expect marks a clip as still to come. A clip never announced, such as ready, is taken to be
  // there.
  d.Expect(music);
  d.Expect(music2);
  d.Expect(bang);
  d.Play(1, music, true, 0.5f);
  EXPECT_TRUE(d.IsPlaying(1)) << "as far as the game knows, it plays";
  d.PlayOneShot(2, bang, 1);       // a late bang would sound wrong: dropped
  d.Play(3, music2, true, 1);
  d.Play(4, ready, false, 1);      // a clip that is there plays at once
  // Only clips with a play waiting are listed. bang is expected too, but its one-shot was dropped,
  // so nothing waits for it.
  EXPECT_EQ(d.awaited(), (std::vector<ClipId>{music, music2})) << "the longest-waiting first";
  inner.calls.clear();
  d.Arrived(bang);
  d.Arrived(music);
  // The waiting play starts with the source, loop and volume it was asked for. The arrival of bang
  // adds no call.
  EXPECT_EQ(inner.calls, (std::vector<std::string>{"play 1 10 loop 0.5"}));
  EXPECT_EQ(d.awaited(), (std::vector<ClipId>{music2}));
  d.PlayOneShot(2, bang, 1);
  EXPECT_EQ(inner.calls.back(), "shot 2 12") << "once there, one-shots sound";
}

// A waiting play belongs to its source, and the source's latest request decides. Sources 1 and 2
// both wait for the same clip, one is stopped and the other given another clip, so its arrival
// must start neither.
TEST(WebLateClips, AWaitingPlayStoppedOrReplacedMeanwhileNeverStarts) {
  Recorder inner;
  LateClipDevice d(inner);
  const ClipId late = 1, other = 2, bad = 3;
  for (ClipId c : {late, bad}) d.Expect(c);
  d.Play(1, late, true, 1);
  d.Stop(1);
  EXPECT_FALSE(d.IsPlaying(1));
  d.Play(2, late, true, 1);
  d.Play(2, other, false, 1);  // replaced by a clip that is there
  d.Play(3, bad, true, 1);
  d.Missing(bad);              // its data was bad: it never comes
  EXPECT_FALSE(d.IsPlaying(3));
  inner.calls.clear();
  d.Arrived(late);
  EXPECT_TRUE(inner.calls.empty());
  EXPECT_TRUE(d.awaited().empty());
}

TEST(WebSoundSlicer, RendersTheSameClipsAsTheLibraryOneAtATime) {
  std::vector<std::string> libraryErrors;
  auto library = synth::RenderSoundLibrary(STARVEIL_SOURCE_RESOURCES, &libraryErrors);
  SoundSlicer slicer(STARVEIL_SOURCE_RESOURCES);
  const std::vector<std::string> names = slicer.pendingNames();
  EXPECT_EQ(names.size(), library.size());
  std::map<std::string, synth::Pcm> sliced;
  // The game asks for the last track first: it comes first.
  std::string wanted = names.back();
  // Naming a clip takes it out of turn; without a name the slicer picks the next one itself.
  SoundSlicer::Clip first = slicer.RenderNext(wanted);
  EXPECT_EQ(first.name, wanted);
  sliced[first.name] = *first.pcm;
  // This ends only because each call takes one clip off the pending list, including a clip that
  // fails.
  while (!slicer.done()) {
    SoundSlicer::Clip c = slicer.RenderNext();
    ASSERT_TRUE(c.pcm) << c.name;
    sliced[c.name] = std::move(*c.pcm);
  }
  EXPECT_TRUE(slicer.TakeErrors().empty());
  EXPECT_TRUE(libraryErrors.empty());
  // Equal sizes together with the lookups below prove the two sets of names match, with none extra
  // in either.
  ASSERT_EQ(sliced.size(), library.size());
  for (const auto& [name, pcm] : library) {
    // This must come before the indexing below, which would quietly add an empty clip for a
    // missing name.
    ASSERT_TRUE(sliced.count(name)) << name;
    EXPECT_EQ(sliced[name].samples, pcm.samples) << name << ": the same sound, sample for sample";
    EXPECT_EQ(sliced[name].loop, pcm.loop) << name;
  }
  EXPECT_EQ(slicer.RenderNext().name, "") << "nothing once done";
}

TEST(WebSoundSlicer, BadSoundDataIsReportedAsTheLibraryReportsIt) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("starveil_slicer_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sound");
  // One good effect and one whose shape is a number instead of a name: the bad one must not take
  // the good one with it.
  const std::string effects = R"({"ok": {"shape": "square", "freq": 440, "decay": 0.05},
                                   "broken": {"shape": 7}})";
  std::ofstream(dir / "sound" / "effects.json") << effects;
  std::ofstream(dir / "sound" / "music.json") << "[not an object";
  std::vector<std::string> expected;
  // The expected errors come from the library's own renderers, given the same text and file names,
  // so the wording is not repeated here.
  synth::RenderEffects(effects, "effects.json", &expected);
  synth::RenderMusic("[not an object", "music.json", &expected);

  SoundSlicer slicer(dir.string());
  std::vector<std::string> errors = slicer.TakeErrors();  // the unreadable file, at once
  std::map<std::string, bool> rendered;
  while (!slicer.done()) {
    SoundSlicer::Clip c = slicer.RenderNext();
    // A clip that fails still comes back under its name, only without samples.
    rendered[c.name] = c.pcm.has_value();
    for (auto& e : slicer.TakeErrors()) errors.push_back(e);
  }
  EXPECT_EQ(rendered, (std::map<std::string, bool>{{"broken", false}, {"ok", true}}));
  // The slicer reports the music file before any effect, the library calls above after them, so
  // both lists are sorted before comparing.
  std::sort(errors.begin(), errors.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(errors, expected);
  // Without this, two empty lists would pass as equal.
  EXPECT_FALSE(errors.empty());
  fs::remove_all(dir);
}

}  // namespace
