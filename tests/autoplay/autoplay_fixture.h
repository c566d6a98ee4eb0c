// Helpers for the automatic player's tests: the shipped configuration, draw
// lists made by hand, and a thumb whose presses are written down instead of
// reaching the game.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "autoplay/autoplay_config.h"
#include "autoplay/finger.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace svtest {

// resources/autoplay.json as shipped (the game's pictures are loaded too).
const sv::autoplay::AutoplayConfig& ShippedAutoplayConfig();

// A draw list built by hand, as the renderer would get it.
class FakeScreen {
 public:
  FakeScreen();
  FakeScreen& Sprite(const std::string& picture, sv::Vec2 pos, float angle = 0, sv::Vec2 scale = {1, 1},
                     float alpha = 1);
  FakeScreen& Image(const std::string& picture, sv::Vec2 canvas, sv::Vec2 size, int layer = 0, float alpha = 1);
  FakeScreen& Text(const std::string& text, sv::Vec2 canvas, sv::Vec2 size, int layer = 0, float alpha = 1);
  FakeScreen& Camera(sv::Vec3 pos) {
    list_.cameraPos = pos;
    return *this;
  }
  const sv::DrawList& list() const { return list_; }
  void Clear();

 private:
  sv::DrawList list_;
  std::deque<std::string> texts_;  // the list points at its texts
};

struct PointerEvent {
  enum Kind { Down, Move, Up } kind;
  sv::Vec2 px;
  int frame;
};

class RecordingSink : public sv::autoplay::PointerSink {
 public:
  void Down(sv::Vec2 px) override { events.push_back({PointerEvent::Down, px, frame}); }
  void Move(sv::Vec2 px) override { events.push_back({PointerEvent::Move, px, frame}); }
  void Up(sv::Vec2 px) override { events.push_back({PointerEvent::Up, px, frame}); }
  std::vector<PointerEvent> events;
  int frame = 0;
};

}  // namespace svtest
