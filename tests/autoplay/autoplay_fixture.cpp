/*
 * Supplies the shipped configuration and builds draw lists by hand, so that tests can feed the
 * player exact screens. Each drawing call appends one entry and returns the same object for
 * chaining; a picture name that is not loaded fails the test, so the game data must be loaded
 * first.
 */
#include "autoplay/autoplay_fixture.h"

#include "support/harness.h"

namespace svtest {

const sv::autoplay::AutoplayConfig& ShippedAutoplayConfig() {
  // Runs on every call, while the table below is parsed only on the first.
  LoadGameData();
  static const sv::autoplay::AutoplayConfig config = [] {
    std::string error;
    auto c = sv::autoplay::LoadAutoplayConfig(std::string(STARVEIL_SOURCE_RESOURCES) + "/autoplay.json", error);
    EXPECT_TRUE(c) << error;
    return c ? *c : sv::autoplay::AutoplayConfig{};
  }();
  return config;
}

FakeScreen::FakeScreen() {
  list_.cameraPos = {0, 0, -10};
  list_.orthoSize = 6;
}

void FakeScreen::Clear() {
  list_.sprites.clear();
  list_.ui.clear();
  texts_.clear();
}

FakeScreen& FakeScreen::Sprite(const std::string& picture, sv::Vec2 pos, float angle, sv::Vec2 scale, float alpha) {
  sv::SpriteId id = sv::Sprites::Find(picture);
  EXPECT_NE(id, sv::kNoSprite) << picture;
  list_.sprites.push_back({id, {pos.x, pos.y, 0}, angle, scale, {1, 1, 1, alpha}, 0, 0});
  return *this;
}

FakeScreen& FakeScreen::Image(const std::string& picture, sv::Vec2 canvas, sv::Vec2 size, int layer, float alpha) {
  sv::SpriteId id = sv::Sprites::Find(picture);
  EXPECT_NE(id, sv::kNoSprite) << picture;
  list_.ui.push_back({sv::DrawUI::Image, id, nullptr, canvas, size, {1, 1, 1, alpha}, 1, 0, 0, false, layer});
  return *this;
}

FakeScreen& FakeScreen::Text(const std::string& text, sv::Vec2 canvas, sv::Vec2 size, int layer, float alpha) {
  texts_.push_back(text);
  // The entry keeps a pointer to the string; a deque's push_back leaves earlier elements where
  // they are, so older entries stay valid.
  list_.ui.push_back(
      {sv::DrawUI::Text, sv::kNoSprite, &texts_.back(), canvas, size, {1, 1, 1, alpha}, 1, 24, 1, false, layer});
  return *this;
}

}  // namespace svtest
