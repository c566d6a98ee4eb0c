// Drawing one busy frame: 2078 sprites (every pooled object on screen at
// once, over two backdrop strips) plus the HUD, in a 540x960 window under X:
//   BM_Frame_OurBatcher/es2, /gl21   our batcher on an OpenGL ES 2.0 and on a
//                                    desktop OpenGL 2.1 context: build, draw, swap
//   BM_Frame_SdlRenderer/opengles2, /opengl
//                                    the same sprites through SDL2's SDL_Renderer
//                                    (SDL_RenderCopyEx, batching on, same atlas
//                                    page) with its GLES2 and its GL driver
//   BM_BuildFrame_CpuOnly            our batcher's CPU side alone (no GL)
// Vsync is off in both, so the figures are throughput: Time is the wall time
// per swapped frame, "fps" its inverse; "draw_calls" is what our batcher
// issued per frame.
// Run: xvfb-run -a -s "-screen 0 1280x1280x24" ./starveil_bench --benchmark_filter=Frame
#ifdef STARVEIL_HAVE_DESKTOP
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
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
#include "render/sprite_renderer.h"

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

// The same frame through SDL_Renderer: the atlas page as one texture, each
// quad a RenderCopyEx (texts glyph by glyph), clipped to the same view.
void BM_Frame_SdlRenderer(benchmark::State& state, const char* driver) {
  VideoSession video;
  if (!video.up) return state.SkipWithError("no display: run under xvfb-run");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
  SDL_Window* window = SDL_CreateWindow("render_bench_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, 0);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) {
    if (window) SDL_DestroyWindow(window);
    return state.SkipWithError(SDL_GetError());
  }
  BusyFrame& frame = Frame();
  Atlas atlas = BuildAtlas(frame.images);
  std::vector<SDL_Texture*> pages;
  for (const AtlasPage& p : atlas.pages) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    pages.push_back(t);
  }
  const PixelFont font = PixelFont::FromSprites();
  const PixelRect view = FitAspect(kWidth, kHeight, 9.0f / 16.0f);
  const PointMapping world = WorldToPixels(view, frame.list.cameraPos.xy(), frame.list.orthoSize);
  const PointMapping canvas = CanvasToPixels(view, kCanvasWidth, kCanvasHeight);
  // SDL's y runs down from the top.
  auto flip = [](Vec2 p) { return Vec2{p.x, kHeight - p.y}; };
  auto tinted = [&](SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255));
    SDL_SetTextureAlphaMod(t, Uint8(c.a * 255));
  };
  std::vector<GlyphQuad> glyphs;
  SDL_Rect clip{view.x, kHeight - view.y - view.h, view.w, view.h};
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  if (std::string(info.name) != driver) {
    for (SDL_Texture* t : pages) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    return state.SkipWithError((std::string("SDL gave its ") + info.name + " renderer, not " + driver).c_str());
  }

  for (auto _ : state) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderSetClipRect(r, &clip);
    for (const DrawSprite& s : frame.list.sprites) {
      const AtlasRegion& a = atlas.regions[static_cast<size_t>(s.sprite)];
      SDL_Texture* t = pages[static_cast<size_t>(a.page)];
      tinted(t, s.color);
      Vec2 size = world.ApplyVector({a.w / a.ppu * s.scale.x, a.h / a.ppu * s.scale.y});
      Vec2 c = flip(world.Apply(s.position.xy()));
      SDL_Rect src{a.x, a.y, a.w, a.h};
      SDL_FRect dst{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
      SDL_RenderCopyExF(r, t, &src, &dst, -s.angle, nullptr, SDL_FLIP_NONE);
    }
    for (const DrawUI& e : frame.list.ui) {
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
    SDL_RenderPresent(r);
    SDL_RenderFlush(r);
  }
  ReportFrames(state);
  state.SetLabel(std::string("SDL_Renderer ") + info.name);
  for (SDL_Texture* t : pages) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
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

}  // namespace

BENCHMARK_CAPTURE(BM_Frame_OurBatcher, es2, desktop::ContextChoice::EsOnly)
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_SdlRenderer, opengles2, "opengles2")
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_OurBatcher, gl21, desktop::ContextChoice::DesktopOnly)
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_SdlRenderer, opengl, "opengl")
    ->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFrame_CpuOnly)->Unit(benchmark::kMicrosecond);

#endif  // STARVEIL_HAVE_DESKTOP
