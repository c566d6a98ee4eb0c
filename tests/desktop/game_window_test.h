// A real GL window with the game's own pictures and templates loaded into a
// fresh engine (memory store, no log output), for tests that draw the game's
// scenes as the desktop game draws them.
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "backends/desktop/gl_window.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/world.h"
#include "pools/object_manager.h"
#include "support/busy_field.h"
#include "render/sprite_renderer.h"
#include "scenes/boot.h"

namespace sv::test {

class GameWindowTest : public ::testing::Test {
 protected:
  // Skips the test without a display; fails it when the window or renderer
  // cannot be made. The caller returns when IsSkipped() or HasFatalFailure().
  void OpenWithGameData(const char* name, int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display (run under xvfb-run)";
    videoUp_ = true;
    std::string error;
    win_ = desktop::OpenGlWindow(name, w, h, 0, &error);
    ASSERT_TRUE(win_) << error;
    renderer_ = std::make_unique<render::SpriteRenderer>(win_->gl);
    ASSERT_TRUE(renderer_->Init(&error)) << error;
    Engine::Reset();
    Log::SetSink(Log::Sink::None);
    Screen::SetSize(w, h);
    Resources::SetRoot(STARVEIL_SOURCE_RESOURCES);
    Sprites::LoadFolder(Resources::root() + "/sprites");
    Templates::LoadFolder(Resources::root() + "/templates");
    Store::SetMedium(MakeMemoryStore());
  }
  // The play scene booted and its pictures handed to the renderer.
  void BootPlayScene() {
    RegisterGame();
    BootGame("GameScene");
    renderer_->LoadSprites();
  }
  // Ships, pick-ups and bullets of every kind over the booted play field
  // (see svtest::PlaceBusyField). How many were placed.
  int PlaceBusyField(float turn, float stagger = 0) {
    ObjectManager* pools = FindObject("ObjectManager")->GetComponent<ObjectManager>();
    return pools ? svtest::PlaceBusyField(*pools, turn, stagger) : 0;
  }
  void TearDown() override {
    Engine::Reset();
    renderer_.reset();
    win_.reset();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::unique_ptr<desktop::GlWindow> win_;
  std::unique_ptr<render::SpriteRenderer> renderer_;

 private:
  bool videoUp_ = false;
};

}  // namespace sv::test
