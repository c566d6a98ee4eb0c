// The browser's frame loop: one game frame per animation frame, the canvas
// kept at the size it is shown at (in device pixels, so it is sharp), sound
// made a slice per frame after the first one, paused while the page is
// hidden or has lost focus, drawing again after WebGL was lost and restored.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/game_frame.h"
#include "backends/desktop/openal_device.h"
#include "backends/web/browser/html5_input.h"
#include "backends/web/browser/page.h"
#include "backends/web/web.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/vibration.h"
#include "render/sprite_renderer.h"

namespace sv {
namespace {

constexpr const char* kCanvas = "#canvas";
void* GlProc(const char* name) { return emscripten_webgl1_get_proc_address(name); }

struct WebGame {
  WebOptions options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  render::Gl gl;
  std::unique_ptr<render::SpriteRenderer> renderer;
  std::unique_ptr<OpenAlDevice> sound;
  web::Html5Input input;
  std::vector<InputEvent> events;
  DrawFn draw, noDraw;
  std::string scene;          // the one the page was last told of
  int width = 0, height = 0;  // the canvas's pixels
  double last = 0;            // seconds, the previous frame
  bool shown = false, stopped = false;
  bool steady = true;         // every frame so far 1/60 s
  long frames = 0;            // engine frames run
  double played = 0;          // game time run, seconds
  float lastFrame = 0;        // the time the last engine frame took
  double owed = 0;            // seconds of frames the clock owes a watched replay
  bool backEnds = false;      // a replay: the browser's back was pressed
  std::function<void()> beforeEngine = [this] {
    if (options.beforeFrame) options.beforeFrame(lastFrame);
  };

  // The canvas is laid out by the page; its pixels follow, at the device's
  // resolution. Returns false while it has no size (not laid out yet).
  bool FitCanvas() {
    const web::page::CanvasBox box = web::page::CanvasOnPage();
    const double ratio = web::page::DevicePixelRatio();
    const int w = static_cast<int>(std::lround(box.width * ratio));
    const int h = static_cast<int>(std::lround(box.height * ratio));
    if (w <= 0 || h <= 0) return false;
    if (w != width || h != height) {
      emscripten_set_canvas_element_size(kCanvas, w, h);
      width = w;
      height = h;
    }
    input.SetCanvas({box.width, box.height, w, h}, box.left, box.top);
    return true;
  }

  // The renderer over the current WebGL context, with every picture uploaded.
  bool MakeRenderer(std::string* error) {
    renderer = std::make_unique<render::SpriteRenderer>(gl);
    if (renderer->Init(error)) return true;
    renderer.reset();
    return false;
  }

  // Phones take WebGL away when memory runs short (an app switch): what was
  // uploaded is gone. The game plays on undrawn until the browser gives the
  // context back; then everything is made and uploaded again.
  void ContextLost() {
    renderer.reset();  // its deletes are no-ops on a lost context
    Log::Line("Browser: the WebGL context was lost; drawing waits for it");
  }
  void ContextRestored() {
    std::string error;
    if (!MakeRenderer(&error)) {
      Log::Line("Browser: WebGL came back but cannot draw: " + error);
      return;
    }
    renderer->LoadSprites();
    Log::Line("Browser: the WebGL context is back");
  }

  // Sound opens once the first frame is on screen, and its library is made
  // a slice per frame (the browser has no threads); what the game asks for
  // meanwhile waits for its clip. The browser starts it suspended: a tap
  // resumes it.
  void StartSound() {
    sound->Open();
    sound->LoadSoundLibrary(Resources::root(), OpenAlDevice::WorkMode::Slices);
    web::page::ResumeSoundOnFirstTap();
  }

  // The page's own pointer and keys, unless the automatic player (or a
  // timed run) works the game: the back key always reaches it. A replay
  // takes nothing from the page; the back key ends it.
  void TakeInput() {
    events.clear();
    input.Take(events);
    const int backs = web::page::TakeBackPresses();
    if (options.replay) {
      backEnds = backEnds || backs > 0 || std::any_of(events.begin(), events.end(), [](const InputEvent& e) {
                   return e.kind == InputEvent::Back;
                 });
      events.clear();
      return;
    }
    if (options.beforeFrame || options.frameTime)
      std::erase_if(events, [](const InputEvent& e) { return e.kind != InputEvent::Back; });
    for (int n = backs; n > 0; --n) events.push_back({InputEvent::Back});
  }

  // The run is over (its time is up, or its frames): the last picture stays
  // and the report, if asked for, goes to the console and the page.
  void Stop() {
    emscripten_cancel_main_loop();
    stopped = true;
    Log::Line("Browser: stopped after " + std::to_string(frames) + " frames (" + std::to_string(played) + " s)");
    if (options.finish) options.finish();
    if (options.report) {
      // Frames of 1/60 s each are counted as the headless game counts them.
      const std::string line = options.report(frames, steady ? frames / 60.0 : played);
      std::puts(line.c_str());
      std::fflush(stdout);
      web::page::ShowReport(line.c_str());
    }
  }

  // Counts one engine frame of `dt` just run; true when the run is over.
  bool Ran(float dt) {
    ++frames;
    played += dt;
    lastFrame = dt;
    steady = steady && dt == 1.0f / 60.0f;
    if (options.afterFrame && !options.afterFrame(frames)) return true;
    // (A hair under the whole time: 60 frames of 1/60 s add up to 0.99999.)
    return options.seconds > 0 && played >= options.seconds - 1e-6;
  }

  // The frames whose times frameTime gives, drawing only after the last;
  // true when the run is over.
  bool FixedFrames(double now) {
    constexpr double kSliceMs = 10;   // of an animation frame, for a fast run
    constexpr double kMostOwed = 1;   // seconds: a page away for long does not rush after
    constexpr int kMostPerDraw = 64;  // frames, as the clock owes them
    const double until = emscripten_get_now() + kSliceMs;
    if (options.nextFrameTime) owed = std::min(owed + (now - last), kMostOwed);
    for (int ran = 0;; ++ran) {
      if (options.fast) {
        if (ran > 0 && emscripten_get_now() >= until) return false;
      } else if (options.nextFrameTime) {
        const float next = options.nextFrameTime();
        if (ran >= kMostPerDraw || (next >= 0 && next > owed)) return false;
      } else if (ran > 0) {
        return false;
      }
      float dt = 0;
      if (!options.frameTime(dt)) return true;
      GameFrame({.input = ran == 0 ? std::span<const InputEvent>(events) : std::span<const InputEvent>(),
                 .dt = dt, .screenW = width, .screenH = height, .beforeEngine = &beforeEngine},
                noDraw);
      owed -= dt;
      if (Ran(dt)) return true;
    }
  }

  void Frame() {
    if (stopped) return;
    const double now = emscripten_get_now() / 1000.0;
    if (input.TakePauseChange()) last = now;  // the time away does not count as a frame
    const bool laidOut = FitCanvas();
    TakeInput();
    const bool quit = Application::quitRequested();
    const bool run = !input.paused() && !quit;
    const DrawFn& show = laidOut && renderer ? draw : noDraw;
    bool over = backEnds;
    if (over) {
      GameFrame({.run = false, .screenW = width, .screenH = height}, show);
    } else if (options.frameTime && run) {
      over = FixedFrames(now);
      GameFrame({.run = false, .screenW = width, .screenH = height}, show);
    } else {
      const float dt = static_cast<float>(now - last);
      GameFrame({.input = events, .dt = dt, .run = run, .screenW = width, .screenH = height,
                 .beforeEngine = &beforeEngine},
                show);
      over = run && Ran(dt);
    }
    last = now;
    if (SceneManager::activeScene() != scene) {
      scene = SceneManager::activeScene();
      web::page::ShowScene(scene.c_str());
    }
    if (quit) {
      emscripten_cancel_main_loop();
      web::page::GameEnded();
      return;
    }
    if (!shown && laidOut) {
      shown = true;
      web::page::GameShown();
      StartSound();
    }
    if (over) Stop();
  }
};

WebGame* gGame = nullptr;  // lives as long as the page: the browser calls its frames

void OneFrame() { gGame->Frame(); }

}  // namespace

std::string PageQuery() { return web::page::Query(); }

int RunWeb(const WebOptions& options, const std::function<void()>& bootGame) {
  Log::SetSink(Log::Sink::Stdout);  // the console's log, not its errors
  auto game = std::make_unique<WebGame>();
  WebGame& g = *game;
  g.options = options;

  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;  // the page behind never shows through
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;  // pixel art: crisp edges
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  g.context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (g.context <= 0 || emscripten_webgl_make_context_current(g.context) != EMSCRIPTEN_RESULT_SUCCESS) {
    Log::Line("Starveil cannot start: this browser has no WebGL");
    web::page::Failed("This browser cannot show the game (it has no WebGL).");
    return 1;
  }
  std::vector<std::string> missing = render::LoadGl(g.gl, GlProc);
  if (!missing.empty()) {
    Log::Line("Starveil cannot start: WebGL lacks " + missing.front());
    web::page::Failed("This browser cannot show the game (its WebGL is incomplete).");
    return 1;
  }
  std::string error;
  if (!g.MakeRenderer(&error)) {
    Log::Line("Starveil cannot start: " + error);
    web::page::Failed("This browser cannot show the game.");
    return 1;
  }
  Log::Line(std::string("Browser: ") + reinterpret_cast<const char*>(g.gl.GetString(GL_VERSION)));

  g.sound = OpenAlDevice::OutputToOpen();  // OpenAL on Web Audio, opened after the first frame
  Audio::SetDevice(g.sound.get());
  Vibration::SetHandler([](int ms) { web::page::Vibrate(ms); });
  web::page::TrapBackButton();
  g.input.Listen([](bool paused) {
    Audio::device().SetPaused(paused);
    web::page::SuspendSound(paused);
  });
  g.draw = [&g](const DrawList& list) { g.renderer->Draw(list, g.width, g.height); };
  // Returning true keeps the context restorable.
  emscripten_set_webglcontextlost_callback(kCanvas, &g, EM_TRUE, [](int, const void*, void* self) -> EM_BOOL {
    static_cast<WebGame*>(self)->ContextLost();
    return EM_TRUE;
  });
  emscripten_set_webglcontextrestored_callback(kCanvas, &g, EM_TRUE, [](int, const void*, void* self) -> EM_BOOL {
    static_cast<WebGame*>(self)->ContextRestored();
    return EM_TRUE;
  });

  if (g.FitCanvas()) Screen::SetSize(g.width, g.height);
  bootGame();
  g.renderer->LoadSprites();

  g.last = emscripten_get_now() / 1000.0;
  gGame = game.release();
  emscripten_set_main_loop(OneFrame, 0, 1);  // does not return: the browser runs the frames
  return 0;
}

}  // namespace sv
