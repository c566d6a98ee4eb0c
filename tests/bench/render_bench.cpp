// Drawing one busy frame: 2078 sprites (every pooled object on screen at
// once, over two backdrop strips) plus the HUD, in a 540x960 window under X:
//   BM_Frame_OurBatcher/es2, /gl21   our batcher on an OpenGL ES 2.0 and on a
//                                    desktop OpenGL 2.1 context: build, draw, swap
//   BM_Frame_SdlRenderer/opengles2, /opengl
//                                    the same sprites through SDL2's SDL_Renderer
//                                    (SDL_RenderCopyEx, batching on, same atlas
//                                    page) with its GLES2 and its GL driver
//   BM_Frame_Soft                    the same frame drawn by our CPU renderer
//                                    into 540x960 pixels in memory (no GL, no
//                                    window): whole-process CPU ms per frame
//   BM_Frame_Soft_PlayScene          the CPU renderer on the live play scene, a
//                                    busy field (48 ships, pick-ups and bullets,
//                                    turned, over the backdrop and the planet)
//                                    and the HUD: collect, build, draw
//   BM_Frame_Gl_PlayScene            the same frame through the GL renderer in a
//                                    window, swapped: whole-process CPU and wall
//                                    ms per frame (llvmpipe's threads included)
//   BM_BuildFrame_CpuOnly            our batcher's CPU side alone (no GL)
//   BM_CollectAndBuild               the same from the live play scene: collecting
//                                    the draw list from the objects, then the batch
//   BM_SdlRenderer_CpuSide           SDL_Renderer's: the calls queueing the frame
//   BM_Frame_Interleaved             ours and SDL_Renderer (GL ES 2) in turns,
//                                    wall and whole-process CPU time per frame
//   BM_Frame_Layers/0,1,2,3          a cleared window; with one full-view opaque
//                                    picture; with a translucent layer over it
//                                    (tinted 50 %); with a translucent picture
//                                    over it untinted (its texels at 50 %)
// Vsync is off in both, so the figures are throughput: Time is the wall time
// per swapped frame, "fps" its inverse; "draw_calls" is what our batcher
// issued per frame.
// Run: xvfb-run -a -s "-screen 0 1280x1280x24" ./starveil_bench --benchmark_filter=Frame
#ifdef STARVEIL_HAVE_DESKTOP
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backends/desktop/gl_window.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "render/atlas.h"
#include "render/frame_builder.h"
#include "render/soft_renderer.h"
#include "render/sprite_renderer.h"
#include "platform/data.h"
#include "platform/world.h"
#include "pools/object_manager.h"
#include "scenes/boot.h"
#include "support/busy_field.h"
#include "support/harness.h"

namespace {

using namespace sv;
using namespace sv::render;

constexpr int kSprites = 2078, kWidth = 540, kHeight = 960;

// The game's own pictures; the frame: two backdrop strips, then what the
// pools hold, scattered over the play field (six in ten bullets, two in ten
// pick-ups, two in ten enemy ships), then the HUD.
struct BusyFrame {
  DrawList list;
  std::vector<std::string> texts{"1,234,560", "STAGE 7", "STAGE 7\nSTART"};
  std::vector<const SpriteImage*> images;

  BusyFrame() {
    Sprites::Clear();
    Sprites::LoadFolder(STARVEIL_SOURCE_RESOURCES "/sprites");
    std::vector<SpriteId> backdrop, bullets, items, enemies;
    for (SpriteId id = 0; id < Sprites::count(); ++id) {
      const SpriteImage* img = Sprites::Get(id);
      images.push_back(img);
      auto is = [&](const char* prefix) { return img->name.rfind(prefix, 0) == 0; };
      if (is("bg_")) backdrop.push_back(id);
      if (is("bullet_")) bullets.push_back(id);
      if (is("item_")) items.push_back(id);
      if (is("enemy_")) enemies.push_back(id);
    }
    if (backdrop.empty() || bullets.empty() || items.empty() || enemies.empty()) {
      std::fprintf(stderr, "render_bench: the game's sprites are missing from " STARVEIL_SOURCE_RESOURCES "\n");
      std::abort();
    }
    auto pick = [&](int i) {
      const std::vector<SpriteId>& kind = i % 10 < 6 ? bullets : i % 10 < 8 ? items : enemies;
      return kind[static_cast<size_t>(i / 10) % kind.size()];
    };
    list.cameraPos = {0, 0, -10};
    list.orthoSize = 6;
    std::mt19937 rng(2078);
    std::uniform_real_distribution<float> x(-3.4f, 3.4f), y(-6, 6), turn(0, 360);
    for (int i = 0; i < kSprites; ++i) {
      bool strip = i < 2;
      DrawSprite s{};
      s.sprite = strip ? backdrop[0] : pick(i);
      s.position = strip ? Vec3{0, i * 12.0f - 3, 0} : Vec3{x(rng), y(rng), 0};
      s.angle = strip || i % 4 ? 0 : turn(rng);
      s.scale = {1, 1};
      s.layer = strip ? -10 : i % 8;
      s.order = i;
      list.sprites.push_back(s);
    }
    std::sort(list.sprites.begin(), list.sprites.end(),
              [](const DrawSprite& a, const DrawSprite& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });
    auto image = [&](const char* name, Vec2 c, Vec2 size, float fill = 1, Color col = {}) {
      list.ui.push_back({DrawUI::Image, name ? Sprites::Find(name) : kNoSprite, nullptr, c, size, col, fill, 0, 0, false, 0});
    };
    auto text = [&](const std::string& t, Vec2 c, float size, int align) {
      list.ui.push_back({DrawUI::Text, kNoSprite, &t, c, {300, 60}, {}, 1, size, align, false, 0});
    };
    for (int i = 0; i < 3; ++i) image("ship", {-246.0f + 30 * i, 448}, {26, 26});
    for (int i = 0; i < 3; ++i) image(nullptr, {-246.0f + 30 * i, 415}, {22, 22}, 1, {0.9f, 0.5f, 0.2f, 1});
    image(nullptr, {0, -460}, {300, 12}, 1, {0.1f, 0.1f, 0.2f, 0.7f});
    image(nullptr, {0, -460}, {300, 12}, 0.6f, {0.4f, 0.9f, 0.4f, 1});
    text(texts[0], {-60, 448}, 30, 0);
    text(texts[1], {170, 448}, 24, 2);
    text(texts[2], {0, 120}, 48, 1);
  }
};

BusyFrame& Frame() {
  static BusyFrame* f = new BusyFrame();
  return *f;
}

struct VideoSession {
  bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  ~VideoSession() {
    if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// The Time column is the wall time per frame; fps is the same, inverted.
void ReportFrames(benchmark::State& state) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame_OurBatcher(benchmark::State& state, desktop::ContextChoice context) {
  VideoSession video;
  if (!video.up) return state.SkipWithError("no display: run under xvfb-run");
  std::string error;
  auto win = desktop::OpenGlWindow("render_bench", kWidth, kHeight, 0, &error, context);
  if (!win) return state.SkipWithError(error.c_str());
  SDL_GL_SetSwapInterval(0);
  {
    SpriteRenderer renderer(win->gl);
    if (!renderer.Init(&error)) return state.SkipWithError(error.c_str());
    BusyFrame& frame = Frame();
    renderer.LoadSprites();
    for (auto _ : state) {
      renderer.Draw(frame.list, kWidth, kHeight);
      SDL_GL_SwapWindow(win->window);
    }
    ReportFrames(state);
    state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
    state.counters["quads"] = renderer.lastFrame().quads;
    state.counters["atlas_pages"] = renderer.pageCount();
    state.SetLabel(win->version);
  }
}

// The same frame through SDL_Renderer, as its users draw sprites: the atlas
// page as one texture, each quad a RenderCopyEx (texts glyph by glyph),
// clipped to the same view, batching on.
struct SdlPeer {
  SDL_Window* window = nullptr;
  SDL_Renderer* r = nullptr;
  std::vector<SDL_Texture*> pages;
  Atlas atlas;
  PixelFont font;
  std::vector<GlyphQuad> glyphs;
  std::string name, error;

  bool Open(const char* driver) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    window = SDL_CreateWindow("render_bench_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
      error = SDL_GetError();
      return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    name = info.name;
    if (name != driver) {
      error = "SDL gave its " + name + " renderer, not " + driver;
      return false;
    }
    atlas = BuildAtlas(Frame().images);
    for (const AtlasPage& p : atlas.pages) {
      SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
      SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      pages.push_back(t);
    }
    font = PixelFont::FromSprites();
    return true;
  }
  ~SdlPeer() {
    for (SDL_Texture* t : pages) SDL_DestroyTexture(t);
    if (r) SDL_DestroyRenderer(r);
    if (window) SDL_DestroyWindow(window);
  }

  // Every call for one frame, up to (not including) the present: what the
  // program does on its side to have the frame drawn.
  void Queue(const DrawList& list) {
    const PixelRect view = FitAspect(kWidth, kHeight, 9.0f / 16.0f);
    const PointMapping world = WorldToPixels(view, list.cameraPos.xy(), list.orthoSize);
    const PointMapping canvas = CanvasToPixels(view, kCanvasWidth, kCanvasHeight);
    // SDL's y runs down from the top.
    auto flip = [](Vec2 p) { return Vec2{p.x, kHeight - p.y}; };
    auto tinted = [&](SDL_Texture* t, Color c) {
      SDL_SetTextureColorMod(t, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255));
      SDL_SetTextureAlphaMod(t, Uint8(c.a * 255));
    };
    SDL_Rect clip{view.x, kHeight - view.y - view.h, view.w, view.h};
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderSetClipRect(r, &clip);
    for (const DrawSprite& s : list.sprites) {
      const AtlasRegion& a = atlas.regions[static_cast<size_t>(s.sprite)];
      SDL_Texture* t = pages[static_cast<size_t>(a.page)];
      tinted(t, s.color);
      Vec2 size = world.ApplyVector({a.w / a.ppu * s.scale.x, a.h / a.ppu * s.scale.y});
      Vec2 c = flip(world.Apply(s.position.xy()));
      SDL_Rect src{a.x, a.y, a.w, a.h};
      SDL_FRect dst{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
      SDL_RenderCopyExF(r, t, &src, &dst, -s.angle, nullptr, SDL_FLIP_NONE);
    }
    for (const DrawUI& e : list.ui) {
      if (e.kind == DrawUI::Text) {
        glyphs.clear();
        LayoutText(font, *e.text, e.center, e.size, e.fontSize, static_cast<TextAlign>(e.align), glyphs);
        for (const GlyphQuad& g : glyphs) {
          const AtlasRegion& a = atlas.regions[static_cast<size_t>(g.sprite)];
          SDL_Texture* t = pages[static_cast<size_t>(a.page)];
          tinted(t, e.color);
          Vec2 lo = flip(canvas.Apply({g.min.x, g.max.y})), hi = flip(canvas.Apply({g.max.x, g.min.y}));
          SDL_Rect src{a.x, a.y, a.w, a.h};
          SDL_FRect dst{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
          SDL_RenderCopyF(r, t, &src, &dst);
        }
        continue;
      }
      Vec2 lo = flip(canvas.Apply({e.center.x - e.size.x / 2, e.center.y + e.size.y / 2}));
      SDL_FRect dst{lo.x, lo.y, e.size.x * e.fill * canvas.scaleX, e.size.y * canvas.scaleY};
      if (e.sprite == kNoSprite) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, Uint8(e.color.r * 255), Uint8(e.color.g * 255), Uint8(e.color.b * 255),
                               Uint8(e.color.a * 255));
        SDL_RenderFillRectF(r, &dst);
      } else {
        const AtlasRegion& a = atlas.regions[static_cast<size_t>(e.sprite)];
        SDL_Texture* t = pages[static_cast<size_t>(a.page)];
        tinted(t, e.color);
        SDL_Rect src{a.x, a.y, static_cast<int>(a.w * e.fill), a.h};
        SDL_RenderCopyF(r, t, &src, &dst);
      }
    }
  }
  void Present() {
    SDL_RenderPresent(r);
    SDL_RenderFlush(r);
  }
};

void BM_Frame_SdlRenderer(benchmark::State& state, const char* driver) {
  VideoSession video;
  if (!video.up) return state.SkipWithError("no display: run under xvfb-run");
  SdlPeer peer;
  if (!peer.Open(driver)) return state.SkipWithError(peer.error.c_str());
  BusyFrame& frame = Frame();
  for (auto _ : state) {
    peer.Queue(frame.list);
    peer.Present();
  }
  ReportFrames(state);
  state.SetLabel("SDL_Renderer " + peer.name);
}

// The program's own side of a frame through SDL_Renderer: the calls that
// queue the sprites (the present, where SDL hands them to GL, is not timed).
void BM_SdlRenderer_CpuSide(benchmark::State& state) {
  VideoSession video;
  if (!video.up) return state.SkipWithError("no display: run under xvfb-run");
  SdlPeer peer;
  if (!peer.Open("opengles2")) return state.SkipWithError(peer.error.c_str());
  BusyFrame& frame = Frame();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    peer.Queue(frame.list);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    peer.Present();
  }
  state.SetLabel("SDL_Renderer " + peer.name);
}

// CPU time of the whole process (every thread: llvmpipe's rasterizers too).
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Ours (GL ES 2 context) and SDL_Renderer (its opengles2 driver) on the same
// busy frame, in turns of 120 frames each: ours, SDL, ours, SDL ... (10
// turns each), both windows open all along. For each side: wall time and
// CPU time of the whole process per frame, min / median / max over its turns.
void BM_Frame_Interleaved(benchmark::State& state) {
  constexpr int kTurns = 10, kFrames = 120;
  VideoSession video;
  if (!video.up) return state.SkipWithError("no display: run under xvfb-run");
  std::string error;
  auto win = desktop::OpenGlWindow("render_bench", kWidth, kHeight, 0, &error, desktop::ContextChoice::EsOnly);
  if (!win) return state.SkipWithError(error.c_str());
  SDL_GL_SetSwapInterval(0);
  SpriteRenderer renderer(win->gl);
  if (!renderer.Init(&error)) return state.SkipWithError(error.c_str());
  renderer.LoadSprites();
  SdlPeer peer;
  if (!peer.Open("opengles2")) return state.SkipWithError(peer.error.c_str());
  BusyFrame& frame = Frame();
  std::vector<double> oursWall, oursCpu, sdlWall, sdlCpu;
  auto turn = [&](auto drawOne, std::vector<double>& wall, std::vector<double>& cpu) {
    drawOne();  // the context made current and warm
    auto w0 = std::chrono::steady_clock::now();
    double c0 = ProcessCpuSeconds();
    for (int f = 0; f < kFrames; ++f) drawOne();
    double c1 = ProcessCpuSeconds();
    auto w1 = std::chrono::steady_clock::now();
    wall.push_back(std::chrono::duration<double>(w1 - w0).count() * 1e3 / kFrames);
    cpu.push_back((c1 - c0) * 1e3 / kFrames);
  };
  auto ours = [&] {
    SDL_GL_MakeCurrent(win->window, win->context);
    renderer.Draw(frame.list, kWidth, kHeight);
    SDL_GL_SwapWindow(win->window);
  };
  auto sdl = [&] {
    peer.Queue(frame.list);
    peer.Present();
  };
  for (auto _ : state)
    for (int t = 0; t < kTurns; ++t) {
      turn(ours, oursWall, oursCpu);
      turn(sdl, sdlWall, sdlCpu);
    }
  auto put = [&](const char* name, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    state.counters[std::string(name) + "_min"] = v.front();
    state.counters[std::string(name) + "_median"] = v[v.size() / 2];
    state.counters[std::string(name) + "_max"] = v.back();
  };
  put("ours_wall_ms", oursWall);
  put("ours_cpu_ms", oursCpu);
  put("sdl_wall_ms", sdlWall);
  put("sdl_cpu_ms", sdlCpu);
  state.counters["ours_draw_calls"] = renderer.lastFrame().drawCalls;
}

// The CPU renderer on the busy frame: building the batch and drawing every
// pixel, one thread, into a target as big as the window. Presenting it
// (SDL's shared-memory path: 0.05 ms a frame at this size) is not included.
void BM_Frame_Soft(benchmark::State& state) {
  BusyFrame& frame = Frame();
  SoftRenderer renderer;
  renderer.LoadSprites();
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  const PixelTarget target{pixels.data(), kWidth, kHeight, kWidth};
  renderer.Draw(frame.list, target);  // the pages turned into the target's order
  double c0 = ProcessCpuSeconds();
  for (auto _ : state) {
    renderer.Draw(frame.list, target);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - c0) * 1e3 / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
  state.counters["quads"] = renderer.lastFrame().quads;
}

// The live play scene with a busy field: the stage's banner gone, 48 ships,
// pick-ups and bullets placed over the backdrop and the planet, each turned
// 37 degrees more than the last. Null when the scene did not boot.
ObjectManager* BootBusyPlayScene(int* placed) {
  svtest::ResetEngine(1);
  svtest::LoadGameData();
  RegisterGame();
  BootGame("GameScene");
  sv::GameObject* om = sv::FindObject("ObjectManager");
  ObjectManager* pools = om ? om->GetComponent<ObjectManager>() : nullptr;
  if (!pools) return nullptr;
  for (int i = 0; i < 210; ++i) sv::Engine::Frame(1 / 60.f);
  *placed = svtest::PlaceBusyField(*pools, 37);
  return pools;
}

// That frame drawn by the CPU renderer: collect, build, draw every pixel.
void BM_Frame_Soft_PlayScene(benchmark::State& state) {
  int placed = 0;
  if (!BootBusyPlayScene(&placed)) return state.SkipWithError("the play scene did not boot");
  SoftRenderer renderer;
  renderer.LoadSprites();
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  const PixelTarget target{pixels.data(), kWidth, kHeight, kWidth};
  renderer.Draw(CollectDrawList(), target);
  double c0 = ProcessCpuSeconds();
  for (auto _ : state) {
    renderer.Draw(CollectDrawList(), target);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - c0) * 1e3 / static_cast<double>(state.iterations());
  state.counters["placed"] = placed;
  state.counters["quads"] = renderer.lastFrame().quads;
  state.counters["opaque_quads"] = renderer.lastFrame().opaqueQuads;
  sv::Engine::Reset();
}

// The same frame drawn by the GL renderer in a window (GL ES 2, vsync off),
// some frames in as the game draws it, swapped each frame.
void BM_Frame_Gl_PlayScene(benchmark::State& state) {
  VideoSession video;
  if (!video.up) return state.SkipWithError("no display: run under xvfb-run");
  std::string error;
  auto win = desktop::OpenGlWindow("render_bench", kWidth, kHeight, 0, &error, desktop::ContextChoice::EsOnly);
  if (!win) return state.SkipWithError(error.c_str());
  SDL_GL_SetSwapInterval(0);
  {
    SpriteRenderer renderer(win->gl);
    if (!renderer.Init(&error)) return state.SkipWithError(error.c_str());
    int placed = 0;
    if (!BootBusyPlayScene(&placed)) return state.SkipWithError("the play scene did not boot");
    renderer.LoadSprites();
    for (int i = 0; i < 10; ++i) {
      renderer.Draw(CollectDrawList(), kWidth, kHeight);
      SDL_GL_SwapWindow(win->window);
    }
    double c0 = ProcessCpuSeconds();
    auto w0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
      renderer.Draw(CollectDrawList(), kWidth, kHeight);
      SDL_GL_SwapWindow(win->window);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - c0) * 1e3 / frames;
    state.counters["wall_ms_per_frame"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count() * 1e3 / frames;
    state.counters["placed"] = placed;
    state.counters["quads"] = renderer.lastFrame().quads;
    sv::Engine::Reset();
  }
}

void BM_BuildFrame_CpuOnly(benchmark::State& state) {
  BusyFrame& frame = Frame();
  Atlas atlas = BuildAtlas(frame.images);
  PixelFont font = PixelFont::FromSprites();
  FrameBuilder builder;
  QuadBatch batch;
  for (auto _ : state) {
    builder.Build(frame.list, atlas, font, FitAspect(kWidth, kHeight, 9.0f / 16.0f), batch);
    benchmark::DoNotOptimize(batch.vertices().data());
  }
  state.counters["quads"] = batch.quadCount();
  state.counters["draw_calls"] = static_cast<double>(batch.calls().size());
}

// What llvmpipe charges for the layers of a frame: the window cleared and
// swapped only (0), with a full-view opaque picture drawn as it is (1), and
// with a full-view translucent layer on top of that (2: the picture tinted
// half transparent; 3: a half-transparent picture, untinted), through our
// renderer. Counters: whole-process CPU and wall time per frame.
void BM_Frame_Layers(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  VideoSession video;
  if (!video.up) return state.SkipWithError("no display: run under xvfb-run");
  std::string error;
  auto win = desktop::OpenGlWindow("render_bench", kWidth, kHeight, 0, &error, desktop::ContextChoice::EsOnly);
  if (!win) return state.SkipWithError(error.c_str());
  SDL_GL_SetSwapInterval(0);
  SpriteRenderer renderer(win->gl);
  if (!renderer.Init(&error)) return state.SkipWithError(error.c_str());
  BusyFrame& frame = Frame();  // the game's pictures, loaded
  SpriteImage wall;
  wall.name = "bench_wall";
  wall.width = 108;  // 6.75 x 12 units at 16 a unit: the view
  wall.height = 192;
  wall.rgba.assign(static_cast<size_t>(wall.width) * wall.height, 0xff402010u);
  for (size_t i = 0; i < wall.rgba.size(); i += 7) wall.rgba[i] = 0xffc08040u;
  SpriteId id = Sprites::Add(wall);
  SpriteImage glass = wall;
  glass.name = "bench_glass";
  for (uint32_t& px : glass.rgba) px = (px & 0x00ffffffu) | 0x80000000u;
  SpriteId glassId = Sprites::Add(glass);
  renderer.LoadSprites();
  DrawList l;
  l.cameraPos = frame.list.cameraPos;
  l.orthoSize = frame.list.orthoSize;
  if (layers >= 1) l.sprites.push_back({id, {0, 0, 0}, 0, {1, 1}, {}, 0, 0});
  if (layers == 2) l.sprites.push_back({id, {0, 0, 0}, 0, {1, 1}, {1, 1, 1, 0.5f}, 1, 0});
  if (layers == 3) l.sprites.push_back({glassId, {0, 0, 0}, 0, {1, 1}, {}, 1, 0});
  double c0 = ProcessCpuSeconds();
  auto w0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    renderer.Draw(l, kWidth, kHeight);
    SDL_GL_SwapWindow(win->window);
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - c0) * 1e3 / frames;
  state.counters["wall_ms_per_frame"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count() * 1e3 / frames;
  state.counters["opaque_quads"] = renderer.lastFrame().opaqueQuads;
}

// Ours from the live engine: the play scene with every pooled member active
// (spread over the field), its draw list collected from the objects and the
// batch filled, as the desktop game does each frame before GL.
void BM_CollectAndBuild(benchmark::State& state) {
  svtest::ResetEngine(1);
  svtest::LoadGameData();
  RegisterGame();
  BootGame("GameScene");
  sv::GameObject* om = sv::FindObject("ObjectManager");
  ObjectManager* pools = om ? om->GetComponent<ObjectManager>() : nullptr;
  if (!pools) return state.SkipWithError("the play scene did not boot");
  std::mt19937 rng(2078);
  std::uniform_real_distribution<float> x(-3.2f, 3.2f), y(-5.5f, 5.5f);
  for (size_t k = 0; k < pools->kinds.size(); ++k)
    for (sv::ObjRef r : pools->members(static_cast<int>(k)))
      if (sv::GameObject* o = r.get()) {
        o->SetActive(true);
        o->SetPosition({x(rng), y(rng), 0});
      }
  std::vector<const SpriteImage*> images;
  for (SpriteId id = 0; id < Sprites::count(); ++id) images.push_back(Sprites::Get(id));
  Atlas atlas = BuildAtlas(images);
  PixelFont font = PixelFont::FromSprites();
  FrameBuilder builder;
  QuadBatch batch;
  size_t sprites = 0;
  for (auto _ : state) {
    const DrawList& list = CollectDrawList();
    builder.Build(list, atlas, font, FitAspect(kWidth, kHeight, 9.0f / 16.0f), batch);
    sprites = list.sprites.size();
    benchmark::DoNotOptimize(batch.vertices().data());
  }
  state.counters["sprites"] = static_cast<double>(sprites);
  state.counters["quads"] = batch.quadCount();
  sv::Engine::Reset();
}

}  // namespace

BENCHMARK_CAPTURE(BM_Frame_OurBatcher, es2, desktop::ContextChoice::EsOnly)
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_SdlRenderer, opengles2, "opengles2")
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_OurBatcher, gl21, desktop::ContextChoice::DesktopOnly)
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_SdlRenderer, opengl, "opengl")
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Soft)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Soft_PlayScene)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Gl_PlayScene)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFrame_CpuOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectAndBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Layers)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlRenderer_CpuSide)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Interleaved)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

#endif  // STARVEIL_HAVE_DESKTOP
