// The automatic player (--autoplay). Once a frame, before the engine's frame,
// it looks at what the renderer is about to draw, follows what it sees, and
// works touch 0 like a person: it steers the ship by dragging, taps the bomb
// button when cornered and taps its way on from every panel. It reads nothing
// of the game but the draw list and the screen's size, and draws no random
// numbers, so the same seed gives the same game.
#pragma once
#include <memory>
#include <string>

#include "autoplay/autoplay_config.h"
#include "autoplay/finger.h"
#include "autoplay/panel_taps.h"
#include "autoplay/sight.h"
#include "autoplay/steering.h"
#include "autoplay/tracker.h"
#include "platform/world.h"

namespace sv::autoplay {

// Hands the thumb's presses to the game's input layer, as a backend does.
class InputSink : public PointerSink {
 public:
  void Down(Vec2 px) override;
  void Move(Vec2 px) override;
  void Up(Vec2 px) override;
};

class Autoplayer {
 public:
  Autoplayer(AutoplayConfig config, PointerSink& sink);
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;
  // Plays one frame from the engine's draw list; `dt` is the time the last
  // engine frame took.
  void Frame(float dt);
  // The same from a given draw list (tests).
  void Play(const DrawList& list, float dt);

  const Sight& sight() const { return sight_; }
  const Finger& finger() const { return finger_; }
  const SteerChoice& lastChoice() const { return choice_; }

 private:
  Vec2 WorldToScreen(Vec2 world) const;
  float PixelsPerUnit() const;
  Vec2 GripPoint(Vec2 heading) const;
  PixelRect Safe() const;
  void Follow(float dt);  // the ship's life: new ship, safe window, hits taken

  AutoplayConfig config_;
  PictureKinds kinds_;
  Tracker tracker_;
  Steering steering_;
  PanelTaps panels_;
  Finger finger_;
  Sight sight_;
  SteerChoice choice_;
  bool shipWasSeen_ = false, flashWas_ = false;
  bool cameraSeen_ = false;
  Vec3 lastCamera_, restCamera_;  // where the camera stands when the screen does not shake
  float translucentFor_ = 0;
  float safeFor_ = 0;
  int hits_ = 0;
};

// Reads resources/autoplay.json from the resources folder; null (and `error`
// says why) when it cannot be read.
std::unique_ptr<Autoplayer> MakeAutoplayer(PointerSink& sink, std::string& error);

}  // namespace sv::autoplay
