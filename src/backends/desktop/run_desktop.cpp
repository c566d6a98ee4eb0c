// The desktop frame loop: events -> engine frame -> draw -> swap, paced to
// the display, paused while the window is away.
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "backends/common/game_frame.h"
#include "backends/desktop/audio_log_quiet.h"
#include "backends/desktop/boot_worker.h"
#include "backends/desktop/desktop.h"
#include "backends/desktop/event_translator.h"
#include "backends/desktop/frame_log.h"
#include "backends/desktop/frame_pacer.h"
#include "backends/desktop/gl_driver_preload.h"
#include "backends/desktop/game_pads.h"
#include "backends/desktop/gl_window.h"
#include "backends/desktop/no_compose_table.h"
#include "backends/desktop/pad_rumble.h"
#include "backends/desktop/screenshot.h"
#include "backends/desktop/sdl_audio_device.h"
#include "backends/desktop/software_gl.h"
#include "backends/desktop/window_pixels.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/world.h"
#include "render/framebuffer_read.h"
#include "render/soft_renderer.h"
#include "render/sprite_renderer.h"

namespace sv {
namespace {

int Fail(const std::string& what) {
  Log::Error("Starveil cannot start: " + what);
  return 1;
}

struct SdlSession {
  ~SdlSession() { SDL_Quit(); }
};

// Leaves the engine on its own device before ours goes away.
struct AudioDeviceGuard {
  std::unique_ptr<AudioDevice> device;
  ~AudioDeviceGuard() {
    if (device) Audio::SetDevice(nullptr);
  }
};

// How the sound library is made: on a worker thread, or in slices per frame
// as the browser build does (STARVEIL_SOUND_WORK=slices).
SdlAudioDevice::WorkMode SoundWorkMode() {
  const char* asked = std::getenv("STARVEIL_SOUND_WORK");
  if (!asked || std::strcmp(asked, "thread") == 0) return SdlAudioDevice::WorkMode::Thread;
  if (std::strcmp(asked, "slices") == 0) return SdlAudioDevice::WorkMode::Slices;
  Log::Line(std::string("Audio: STARVEIL_SOUND_WORK is \"") + asked + "\", not \"thread\" or \"slices\"; using a thread");
  return SdlAudioDevice::WorkMode::Thread;
}

// The system's sound output, opened once the first frame is on screen: the
// game may ask for sounds before that, and they play once made. The
// resources folder is known by then: the command line sets it before the
// window opens.
void StartDesktopSound(SdlAudioDevice& sound) {
  sound.Open();
  sound.LoadSoundLibrary(Resources::root(), SoundWorkMode());
}

// With no display SDL settles for a driver whose windows nobody can see; a
// player would get nothing on screen, so take one only when asked for it by
// name (SDL_VIDEODRIVER=offscreen is handy for tests).
bool InvisibleVideoUnasked() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || !std::strstr(asked, driver);
}

double DisplayHz(SDL_Window* window) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void ToggleFullscreen(SDL_Window* window) {
  bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Held, a replay runs eight times as fast.
bool FastForwardHeld() {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  return keys && (keys[SDL_SCANCODE_TAB] || keys[SDL_SCANCODE_F]);
}
constexpr double kFastForward = 8;
constexpr int kMostReplayFramesPerDraw = 64;

bool SaveScreenshot(const render::Gl& gl, const std::string& path, int w, int h) {
  std::string error;
  if (desktop::WritePng(path, w, h, render::ReadPixelsTopDown(gl, w, h), &error)) return true;
  Log::Error("Screenshot not saved: " + error);
  return false;
}

bool SaveScreenshot(const desktop::WindowPixels& pixels, const std::string& path) {
  std::string error;
  if (desktop::WritePng(path, pixels.width(), pixels.height(), pixels.ReadRgba(), &error)) return true;
  Log::Error("Screenshot not saved: " + error);
  return false;
}

// Whether the game draws its frames on the CPU, into the window's pixels:
// where asked to, or where GL is itself a software rasterizer, which wakes
// its threads and runs every pixel through compiled shader code each frame.
// The window's GL context is let go of then; should the window's pixels be
// out of reach, it is made again and GL draws after all. `said`: the line
// for the log, which is the booting game's until it is joined.
bool DrawOnCpu(DesktopOptions::Renderer asked, desktop::GlWindow& win, std::string* said, std::string* error) {
  const GLubyte* name = win.gl.GetString(GL_RENDERER);
  const std::string renderer = name ? reinterpret_cast<const char*>(name) : "an unnamed GL";
  using R = DesktopOptions::Renderer;
  if (asked == R::Gl || (asked == R::Auto && !desktop::IsSoftwareRasterizer(renderer))) {
    *said = "Desktop: " + win.version;
    return false;
  }
  SDL_GL_MakeCurrent(win.window, nullptr);
  SDL_GL_DeleteContext(win.context);
  win.context = nullptr;
  std::string why;
  if (desktop::WindowPixelsAvailable(win.window, &why)) {
    *said = "Desktop: frames drawn on the CPU (" +
            (asked == R::Software ? std::string("asked for") : renderer + " is a software rasterizer") + ")";
    return true;
  }
  *said = "Desktop: " + win.version + " draws the frames: the window's pixels are out of reach (" + why + ")";
  win.context = SDL_GL_CreateContext(win.window);
  if (!win.context) *error = std::string("no GL context after all: ") + SDL_GetError();
  return false;
}

// A software rasterizer compiles a program when it first draws with it, and
// the boot reads and builds the scenes: the scratch memory of both, freed,
// would stay with the process for good, in the middle of its heap.
void ReturnFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

int RunDesktop(const DesktopOptions& opt, const std::function<void()>& bootGame) {
#if defined(__GLIBC__)
  // One heap for all threads, set before any is started: glibc would give
  // each thread that allocates (the sound worker, SDL's and Mesa's) an arena
  // of its own, whose freed pages the process keeps, half a MiB in all. They
  // seldom allocate at the same moment, so sharing costs no time.
  mallopt(M_ARENA_MAX, 1);
  // Large blocks (a clip's float mix, a track's echo rings, file texts, the
  // atlas page) always get pages of their own, given back when freed: glibc
  // would otherwise raise the threshold after the first one and put the rest
  // on the heap, whose freed middle the process keeps (0.6 MiB at the peak).
  // Play itself makes none, so nothing is mapped frame by frame.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // Before SDL starts any thread that might read the environment.
  desktop::QuietAudioLibraryLogs();
  desktop::LeaveComposeTableEmpty();
  // Mouse drags arrive as finger events too; the translator reads only those.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SdlSession sdl;

  // While SDL starts and the window opens, the GL driver is loaded and the
  // game boots, each on a thread of its own. The game boots with the size
  // asked for; the drawable's real size reaches it before its first frame,
  // as a resize would.
  desktop::GlDriverPreload preload;
  std::unique_ptr<SdlAudioDevice> output = SdlAudioDevice::OutputToOpen();
  SdlAudioDevice& sound = *output;
  AudioDeviceGuard audio{std::move(output)};
  Audio::SetDevice(audio.device.get());
  bool soundStarted = false;
  Screen::SetSize(opt.width, opt.height);
  desktop::BootWorker boot(bootGame);
  // The log is the game's while it boots: nothing is said before the join.
  const auto fail = [&](const std::string& what) {
    boot.Join();
    return Fail(what);
  };

  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display to open a window on (") + SDL_GetError() + ")");
  if (InvisibleVideoUnasked())
    return fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  std::string error;
  preload.Wait();
  std::unique_ptr<desktop::GlWindow> win = desktop::OpenGlWindow("Starveil", opt.width, opt.height, flags, &error);
  if (!win) return fail(error);
  std::string drawnBy;
  const bool onCpu = DrawOnCpu(opt.renderer, *win, &drawnBy, &error);
  if (!error.empty()) return fail(error);
  // One of the two draws; the GL one goes before the window and its context.
  std::optional<render::SpriteRenderer> gpu;
  std::optional<render::SoftRenderer> cpu;
  std::optional<desktop::WindowPixels> pixels;
  if (onCpu) {
    cpu.emplace();
    pixels.emplace(win->window);
  } else {
    gpu.emplace(win->gl);
    if (!gpu->Init(&error)) return fail(error);
  }

  const bool vsync = !onCpu && SDL_GL_SetSwapInterval(1) == 0;
  desktop::FramePacer pacer(DisplayHz(win->window), vsync);

  boot.Join();
  Log::Line(drawnBy);
  int dw = 0, dh = 0;
  win->DrawableSize(dw, dh);
  Screen::SetSize(dw, dh);
  if (gpu)
    gpu->LoadSprites();
  else
    cpu->LoadSprites();
  // The pictures are on their pages now; the game needs only their names and sizes.
  Sprites::ReleasePixels();

  // Started after the first frame: nothing of them is needed to show it.
  std::optional<desktop::GamePads> pads;
  std::optional<desktop::PadRumble> rumble;
  desktop::EventTranslator events;
  desktop::FrameLog frameLog;
  std::vector<desktop::DesktopAction> actions;
  std::vector<InputEvent> input;
  bool drawn = false;          // on the CPU: the window's pixels hold a frame to show
  bool toldOfPixels = false;   // that the window's pixels failed, said once
  const auto pixelsFailed = [&](const std::string& why) {
    if (!toldOfPixels) Log::Error("Desktop: a frame was not shown: " + why);
    toldOfPixels = true;
  };
  const DrawFn drawFrame = [&](const DrawList& list) {
    if (gpu) return gpu->Draw(list, dw, dh);
    render::PixelTarget target;
    std::string why;
    drawn = pixels->Begin(target, &why);
    if (drawn)
      cpu->Draw(list, target);
    else
      pixelsFailed(why);
  }, noDraw;
  bool shownOne = false;  // a frame presented already
  const double start = Seconds();
  double last = start;
  float lastFrame = 0;  // the time the last engine frame took
  long frames = 0;
  double owed = 0;  // a replay: the time its frames are behind the clock
  const bool replay = static_cast<bool>(opt.replayFrame);
  const std::function<void()> beforeEngine = [&] {
    if (opt.beforeFrame) opt.beforeFrame(lastFrame);
  };
  bool quit = false, ok = true;
  bool redraw = false;  // paused, the window asked for its picture again
  for (;;) {
    actions.clear();
    input.clear();
    SDL_Event e;
    // Paused, the loop sleeps on the event queue instead of spinning; it
    // wakes once a second to see whether its time is up.
    if (events.paused() && SDL_WaitEventTimeout(&e, 1000)) {
      if (pads) pads->OnEvent(e);
      events.Translate(e, dw, dh, actions);
    }
    while (SDL_PollEvent(&e)) {
      if (pads) pads->OnEvent(e);
      events.Translate(e, dw, dh, actions);
    }
    for (const desktop::DesktopAction& a : actions) {
      using A = desktop::DesktopAction;
      // With an automatic player or a replay in charge, the player's own
      // pointer, keys and pads do not play; the back key and the window's
      // keys still work (in a replay the back key is ours: it ends it).
      const bool playing = a.kind == A::PointerDown || a.kind == A::PointerMove || a.kind == A::PointerUp ||
                           a.kind == A::PointerCancel || a.kind == A::ControlDown || a.kind == A::ControlUp ||
                           a.kind == A::Stick;
      if (playing && (opt.beforeFrame || replay)) continue;
      if (a.kind == A::Back && replay) {
        quit = true;
        continue;
      }
      if (std::optional<InputEvent> forGame = desktop::ForGame(a)) {
        input.push_back(*forGame);
        continue;
      }
      switch (a.kind) {
        case A::ToggleFullscreen: ToggleFullscreen(win->window); break;
        case A::Pause: Audio::device().SetPaused(true); break;
        case A::Resume:
          Audio::device().SetPaused(false);
          last = Seconds();  // the time away does not count as a frame
          pacer.Restart();
          break;
        case A::Redraw: redraw = true; break;
        case A::Quit: quit = true; break;
        default: break;
      }
    }

    win->DrawableSize(dw, dh);
    const double now = Seconds();
    quit = quit || (opt.seconds > 0 && now - start >= opt.seconds) || Application::quitRequested();
    const bool paused = events.paused();
    const bool visible = !(SDL_GetWindowFlags(win->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    // Paused, nothing moves: the picture is drawn again only when the window
    // lost it (uncovered, resized), never just because time passed.
    const bool draw = visible && (!paused || redraw);
    const bool run = !paused && !quit;
    if (replay) {
      // As many of the replay's frames as its own frame times fit in the time
      // since the last draw (eight times that while fast-forwarding), then one draw.
      Screen::SetSize(dw, dh);
      if (run) owed = std::min(owed + (now - last) * (FastForwardHeld() ? kFastForward : 1), 1.0);
      for (int ran = 0; run && ran < kMostReplayFramesPerDraw && !quit; ++ran) {
        float next = opt.replayPeek();
        if (next < 0 || next > owed) break;
        float dt = 0;
        opt.replayFrame(dt);
        owed -= dt;
        GameFrame({.dt = dt}, noDraw);
        ++frames;
        if (opt.afterFrame && !opt.afterFrame(frames)) quit = true;
      }
      if (opt.replayPeek() < 0) quit = true;  // all played
      if (draw || quit) drawFrame(CollectDrawList());
    } else {
      const float dt = std::min(static_cast<float>(now - last), Time::kMaxFrame);
      GameFrame({.input = input, .dt = dt, .run = run, .screenW = dw, .screenH = dh, .beforeEngine = &beforeEngine},
                draw || quit ? drawFrame : noDraw);
      if (run) {
        lastFrame = dt;
        ++frames;
        if (opt.afterFrame && !opt.afterFrame(frames)) quit = true;
      }
    }
    last = now;
    if (quit) {
      if (!opt.screenshot.empty())
        ok = gpu ? SaveScreenshot(win->gl, opt.screenshot, dw, dh) : drawn && SaveScreenshot(*pixels, opt.screenshot);
      break;
    }
    if (draw) {
      std::string why;
      if (gpu)
        SDL_GL_SwapWindow(win->window);
      else if (drawn && !pixels->Present(&why))
        pixelsFailed(why);
      frameLog.Presented(paused);
      redraw = false;
      if (gpu ? gpu->lastFrame().firstDraws > 0 : !shownOne) ReturnFreedHeap();
      shownOne = true;
    }
    if (!soundStarted) {
      soundStarted = true;
      StartDesktopSound(sound);
      pads.emplace();
      rumble.emplace(*pads);
      preload.Finish();
    }
    if (!draw || paused) continue;
    if (double wait = pacer.AfterSwap(Seconds()); wait > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return ok ? 0 : 1;
}

}  // namespace sv
