// The GL driver loaded early on a thread of its own: it starts only where SDL
// opens its windows on an X display, and once it has finished (its own
// display connection closed) the window's GL context still draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "backends/desktop/gl_driver_preload.h"
#include "backends/desktop/gl_window.h"
#include "render/framebuffer_read.h"

namespace sv::desktop {
namespace {

// Sets an environment variable (or removes it, for null) for one scope.
class EnvSet {
 public:
  EnvSet(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvSet() {
    if (was_) setenv(name_, was_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

TEST(GlDriverPreload, StartsOnlyForAnXDisplay) {
  struct Case {
    const char* display;
    const char* videoDriver;
    bool starts;
  } cases[] = {
      {nullptr, nullptr, false},   // no X display
      {"", nullptr, false},        // an empty name leads nowhere
      {":0", "wayland", false},    // SDL was told to use another system
      {":0", "offscreen", false},  //
      {":0", nullptr, true},       // SDL's choice: X11 where there is a display
      {":0", "x11", true},         //
      {":0", "wayland,x11", true}, // X11 among those SDL may try
  };
  for (const Case& c : cases) {
    EnvSet display("DISPLAY", c.display), driver("SDL_VIDEODRIVER", c.videoDriver);
    GlDriverPreload preload;
    EXPECT_EQ(preload.started(), c.starts) << "DISPLAY=" << (c.display ? c.display : "(unset)")
                                           << " SDL_VIDEODRIVER=" << (c.videoDriver ? c.videoDriver : "(unset)");
    preload.Finish();  // a display that is not there costs nothing but a failed connection
    EXPECT_FALSE(preload.started());
  }
}

TEST(GlDriverPreload, TheWindowDrawsAfterThePreloadHasLetGo) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
  GlDriverPreload preload;
  ASSERT_TRUE(preload.started());
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::string error;
  {
    preload.Wait();  // as the game does: Mesa starts on one thread at a time
    std::unique_ptr<GlWindow> win = OpenGlWindow("gl_driver_preload_test", 64, 48, SDL_WINDOW_HIDDEN, &error);
    ASSERT_TRUE(win) << error;
    preload.Finish();
    win->gl.ClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    win->gl.Clear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> px = render::ReadPixelsTopDown(win->gl, 64, 48);
    ASSERT_EQ(px.size(), 64u * 48u * 4u);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace sv::desktop
