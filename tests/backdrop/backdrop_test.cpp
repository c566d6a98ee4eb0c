// The scrolling strip, the random backdrop and the three sound players.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backdrop/back_ground.h"
#include "sound/bgm_manager.h"
#include "sound/laser_sound.h"
#include "backdrop/random_back_ground.h"
#include "sound/sound_manager.h"
#include "data/global_data.h"
#include "platform/audio.h"
#include "platform/data.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "scenes/boot.h"
#include "scenes/effect_components.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

// Runs the backdrop and sound components inside a small real scene, stepping the engine frame by
// frame and checking positions and play counts. Boot builds that scene from JSON with a GlobalData
// object first, since the sound components take their on and off settings from its flags. SetUp
// must come before it, because the scene names component types and the picture "pic2" that have to
// be registered by then. The backdrop tests watch movement, wrapping and random placement. The
// sound tests flip the flags between calls to see which players ask once and which keep asking.
class Backdrop : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    RegisterGame();
    RegisterEffectComponents();
    SpriteImage pic;
    pic.name = "pic2";
    pic.width = 16;
    // The wrap test's limits rest on this height: at scale 1 the picture's top is one unit above
    // its centre.
    pic.height = 32;  // two units tall at 16 pixels a unit
    pic.ppu = 16;
    pic.rgba.assign(16 * 32, 0xffffffffu);
    Sprites::Add(pic);
  }
  void TearDown() override { Engine::Reset(); }
  void Boot(std::vector<json> objects) {
    // The objects are captured by value, so the registered builder owns its copies and does not
    // depend on the caller's list.
    SceneManager::Register("S", [objects] {
      Loader l;
      l.Build(json{{"name", "Global"}, {"components", {{"GlobalData", json::object()}}}}, nullptr);
      for (auto& o : objects) l.Build(o, nullptr);
      // Resolving comes after every object is built, so that references by path such as
      // "@Strip/P0" find their targets.
      l.Resolve();
    });
    Engine::Boot("S");
    // The flags are set once the scene stands, so whatever the components do while it is built
    // sees GlobalData's own starting values.
    GlobalData::instance->flagSoundOn = true;
    GlobalData::instance->flagBGMOn = true;
  }
  // Size is half the view's height: 6 gives a view 12 units tall, from y -6 to 6.
  static json Camera() { return {{"name", "Main Camera"}, {"pos", {0, 0, -10}}, {"camera", {{"size", 6}}}}; }
};

// The strip starts with pictures at 0, 12 and 24. When the lowest has left the view it goes back
// on top, and startIndex moves on to another picture. A change of startIndex therefore counts as
// one recycle.
TEST_F(Backdrop, StripOfThreeScrollsForeverWithoutAGap) {
  Boot({Camera(),
        {{"name", "Strip"},
         {"components", {{"BackGround", {{"speed", 3}, {"startIndex", 2}, {"endIndex", 0},
                                         {"sprites", {"@Strip/P0", "@Strip/P1", "@Strip/P2"}}}}}},
         {"children", {{{"name", "P0"}, {"pos", {0, 0}}}, {{"name", "P1"}, {"pos", {0, 12}}}, {{"name", "P2"}, {"pos", {0, 24}}}}}}});
  auto* bg = FindObject("Strip")->GetComponent<BackGround>();
  EXPECT_FLOAT_EQ(bg->viewHeight, 12);
  int recycles = 0, lastStart = bg->startIndex;
  for (int i = 0; i < 60 * 60; ++i) {
    Engine::Frame(1 / 60.f);
    if (bg->startIndex != lastStart) {
      ++recycles;
      lastStart = bg->startIndex;
    }
    // The three pictures always stand one view height apart, covering the view.
    std::vector<float> ys;
    for (auto r : bg->sprites) ys.push_back(r.get()->position().y);
    // Recycling changes which picture is lowest, so the heights are sorted before the gaps are
    // measured.
    std::sort(ys.begin(), ys.end());
    // The tolerance leaves room for float rounding that builds up over 3600 small steps.
    ASSERT_NEAR(ys[1] - ys[0], 12, 1e-2);
    ASSERT_NEAR(ys[2] - ys[1], 12, 1e-2);
    // Each picture reaches 6 units either side of its centre, so the lowest centre must stay at or
    // below 0.
    ASSERT_LE(ys[0] - 6, -6 + 1e-3) << "the bottom of the view is covered";
    ASSERT_GE(ys[2] + 6, 6) << "the top of the view is covered";
  }
  // 180 / 12 is 15, and one fewer is accepted because rounding may put the last recycle just past
  // the final frame.
  EXPECT_GE(recycles, 14);  // 180 units scrolled, one recycle every 12
}

TEST_F(Backdrop, RandomPictureDriftsAndComesBackFromTheTop) {
  Boot({Camera(), {{"name", "Deco"}, {"sprite", {{"name", "pic2"}}},
                   {"components", {{"RandomBackGround", {{"type", 3}, {"speed", 2}, {"flagGameScene", true},
                                                         {"sprites", {"pic2"}}}}}}}});
  GameObject* o = FindObject("Deco");
  // Placing the picture also gives it a random scale. That would change its half height and with
  // it the wrap limit, so it is set back to 1.
  o->localScale = {1, 1, 1};
  // From here the top is at -7.5. At 2/60 of a unit a frame the centre needs about 15 frames to
  // reach -9, well inside the 60 allowed.
  o->SetPosition({0, -8.5f, 0});
  bool wrapped = false;
  for (int i = 0; i < 60 && !wrapped; ++i) {
    float before = o->position().y;
    Engine::Frame(1 / 60.f);
    float after = o->position().y;
    // The drift is downwards, so a rise can only be the wrap.
    if (after > before) {
      wrapped = true;
      // The height after this frame's step but before the jump is before - 2/60. It has to be
      // under -9, which is -8 less the half height of 1.
      EXPECT_LT(before - 2.0f / 60, -9 + 1e-4) << "moved up only once its top is below -8";
      // The jump adds 18 to the stepped height instead of setting a fixed one, so the overshoot is
      // kept: -9.02 becomes 8.98.
      EXPECT_NEAR(after, before - 2.0f / 60 + 18, 1e-4);
    }
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(Backdrop, RandomPictureKindsAndTheirPlaces) {
  // x0 to y1 bound where the picture may land. The last case has type 4 outside the game scene: it
  // is not placed at all and keeps the (7, 7) it was built with.
  struct Case { int type; bool game; bool moves; float x0, x1, y0, y1; } cases[] = {
      {0, false, false, -1.5f, 1.5f, -2, 4}, {1, false, false, -2, 2, -2, 4},
      {4, true, true, -3, 3, 2, 8},           {4, false, false, 7, 7, 7, 7},
  };
  for (auto c : cases) {
    svtest::ResetEngine();
    RegisterGame();
    RegisterEffectComponents();
    Boot({{{"name", "Deco"}, {"pos", {7, 7}}, {"sprite", {{"name", "pic2"}}},
           {"components", {{"RandomBackGround", {{"type", c.type}, {"speed", 1}, {"flagGameScene", c.game},
                                                 {"sprites", {"pic2"}}}}}}}});
    GameObject* o = FindObject("Deco");
    for (int k = 0; k < 5; ++k) {
      // Each switch from inactive to active draws a new place, so five rounds test the range with
      // several draws.
      o->SetActive(false);
      o->SetActive(true);
      Vec3 p = o->position();
      EXPECT_GE(p.x, c.x0) << c.type;
      EXPECT_LE(p.x, c.x1) << c.type;
      EXPECT_GE(p.y, c.y0) << c.type;
      EXPECT_LE(p.y, c.y1) << c.type;
    }
    Vec3 before = o->position();
    Engine::Frame(0.25f);
    EXPECT_EQ(o->position().y != before.y, c.moves) << c.type;
    // The drift is vertical only, for the kinds that move as well.
    EXPECT_EQ(o->position().x, before.x);
  }
}

// A picture drawn at the size it shows keeps the ships' pixel size: its scale
// is drawn as always (the generator's sequence is the same) but stays 1.
TEST_F(Backdrop, APictureThatKeepsItsPixelSizeIsPlacedAsUsualButNeverScaled) {
  for (int type : {0, 1, 2, 3, 4, 5}) {
    Vec3 where[2];
    // The next number drawn after the scene is built shows how far the generator has advanced. Had
    // keepPixelSize skipped the scale's draw, the two numbers would differ and so would everything
    // random after it.
    int nextDraw[2];
    for (bool keep : {false, true}) {
      // Both runs start from the same seed; otherwise their places could not be compared.
      svtest::ResetEngine(11);
      RegisterGame();
      RegisterEffectComponents();
      Boot({{{"name", "Deco"}, {"sprite", {{"name", "pic2"}}},
             {"components", {{"RandomBackGround", {{"type", type}, {"flagGameScene", true}, {"keepPixelSize", keep},
                                                   {"sprites", {"pic2"}}}}}}}});
      GameObject* o = FindObject("Deco");
      where[keep] = o->position();
      nextDraw[keep] = Random::Range(0, 1000000);
      if (keep)
        EXPECT_EQ(o->lossyScale(), Vec2(1, 1)) << type;
      else
        EXPECT_NE(o->lossyScale(), Vec2(1, 1)) << type << ": the drawn scale applies";
    }
    EXPECT_EQ(where[0], where[1]) << type;
    EXPECT_EQ(nextDraw[0], nextDraw[1]) << "type " << type << " drew as many numbers";
  }
}

TEST_F(Backdrop, SoundCuesAndTheWarningRepeat) {
  Boot({{{"name", "Sound"}, {"sound", json::object()},
         {"components", {{"SoundManager", {{"Explosion", "explosion"}, {"Shoot", "shoot"}, {"GetItem", "getitem"},
                                           {"GoodItem", "gooditem"}, {"Warning", "warning"}}}}}}});
  auto* sm = SoundManager::instance.get();
  ASSERT_TRUE(sm);
  // No Warning2 clip is given here, so "warning2" falls back on the warning clip. The unknown cue
  // is ignored.
  for (const char* cue : {"explosion", "shoot", "getitem", "gooditem", "warning2", "nonsense"}) sm->PlaySound(cue);
  EXPECT_EQ(Audio::playCount("explosion"), 1);
  EXPECT_EQ(Audio::playCount("shoot"), 1);
  EXPECT_EQ(Audio::playCount("getitem"), 1);
  EXPECT_EQ(Audio::playCount("gooditem"), 1);
  EXPECT_EQ(Audio::playCount("warning"), 1) << "warning2 sounds once";
  // Two seconds is longer than the 1.5 s after which "warning" repeats, so a repeat would have
  // shown by now.
  for (int i = 0; i < 120; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(Audio::playCount("warning"), 1) << "warning2 has no repeat";

  sm->PlaySound("warning");
  GlobalData::instance->flagSoundOn = false;  // the repeat does not ask again
  // The repeat comes 1.5 s after the cue, which is 90 frames. After 89 the count is still 2, from
  // the fallback above and this cue; three more frames leave room for rounding.
  for (int i = 0; i < 89; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(Audio::playCount("warning"), 2);
  for (int i = 0; i < 3; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(Audio::playCount("warning"), 3);
  for (int i = 0; i < 200; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(Audio::playCount("warning"), 3) << "one repeat only";
  sm->PlaySound("explosion");
  EXPECT_EQ(Audio::playCount("explosion"), 1) << "with sound off nothing plays";
}

// Given a clip of its own, "warning2" plays that, once, and never the boss's
// warning; without one it falls back on the warning (above).
TEST_F(Backdrop, TheShortWarningPlaysItsOwnClipOnce) {
  Boot({{{"name", "Sound"}, {"sound", json::object()},
         {"components", {{"SoundManager", {{"Warning", "warning"}, {"Warning2", "warning2"}}}}}}});
  SoundManager::instance->PlaySound("warning2");
  for (int i = 0; i < 200; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(Audio::playCount("warning2"), 1);
  EXPECT_EQ(Audio::playCount("warning"), 0);
}

// The setting is asked when a track is started and is not watched afterwards, so turning music off
// does not silence what already plays. StopBGM does that.
TEST_F(Backdrop, MusicPlaysByIndexAndObeysTheSetting) {
  Boot({{{"name", "Music"}, {"sound", {{"loop", true}}},
         {"components", {{"BgmManager", {{"bgms", {"bgm0", "bgm1", "bgm2"}}}}}}}});
  auto* bgm = BgmManager::instance.get();
  ASSERT_TRUE(bgm);
  bgm->PlayBGM(1);
  EXPECT_EQ(Audio::playCount("bgm1"), 1);
  EXPECT_TRUE(bgm->bgmSource->isPlaying());
  bgm->PlayBGM(1);
  EXPECT_EQ(Audio::playCount("bgm1"), 2) << "the same track restarts";
  GlobalData::instance->flagBGMOn = false;
  bgm->PlayBGM(2);
  EXPECT_EQ(Audio::playCount("bgm2"), 0);
  EXPECT_TRUE(bgm->bgmSource->isPlaying()) << "music off leaves the playing track alone";
  GlobalData::instance->flagBGMOn = true;
  bgm->PlayBGM(7);  // not a track: logged, nothing else
  EXPECT_TRUE(bgm->bgmSource->isPlaying());
  bgm->StopBGM();
  EXPECT_FALSE(bgm->bgmSource->isPlaying());
}

TEST_F(Backdrop, LaserHumsWhileActiveAndSoundIsOn) {
  // The laser starts inactive so that its activation, which starts the hum, happens after Boot has
  // turned sound on.
  Boot({{{"name", "Laser"}, {"active", false}, {"sound", {{"loop", true}}},
         {"components", {{"LaserSound", {{"LaserAttackSound", "laser"}}}}}}});
  GameObject* laser = FindObject("Laser");
  laser->SetActive(true);
  EXPECT_EQ(Audio::playCount("laser"), 1);
  EXPECT_TRUE(laser->sound()->isPlaying());
  laser->SetActive(false);
  EXPECT_FALSE(laser->sound()->isPlaying());
  laser->SetActive(true);
  GlobalData::instance->flagSoundOn = false;
  // Unlike the warning's repeat, the hum checks the flag every frame, but only to stop. Starting
  // again takes another activation.
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(laser->sound()->isPlaying()) << "switching sound off stops it within a frame";
  GlobalData::instance->flagSoundOn = true;
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(laser->sound()->isPlaying()) << "switching it on again does not restart it";
}

}  // namespace
