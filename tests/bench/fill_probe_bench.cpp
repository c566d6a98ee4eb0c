// What llvmpipe charges for one full-view translucent layer over the opaque
// backdrop, drawn in ways the renderer could draw it. Raw GL, no batcher:
// the question is only which set-ups the rasterizer has a fast path for.
//
//   BM_Fill_Probe/0  the opaque backdrop alone (the plain shader, no blending)
//   BM_Fill_Probe/1  + the layer blended, straight alpha, texels as they are
//   BM_Fill_Probe/2  + the layer blended premultiplied (ONE, ONE_MINUS_SRC_ALPHA)
//   BM_Fill_Probe/3  + the layer as the game draws it: lowp texels, alpha a uniform
//   BM_Fill_Probe/4  backdrop and layer in one opaque pass: two texels mixed,
//                    blending off
//   BM_Fill_Probe/5  the backdrop alone through a shader that multiplies its texel
//                    by a uniform: off the rasterizer's scanline path
//   BM_Fill_Probe/6  a quad of a few pixels only: what any frame that draws costs
//   BM_Fill_Probe/7  + a layer of all-or-nothing alpha drawn with blending off,
//                    its clear texels discarded (alpha testing) instead of blended
//
// "cpu_ms_per_frame" is the whole process (llvmpipe's threads are ours).
// Run: xvfb-run -a -s "-screen 0 1280x1280x24" ./starveil_bench --benchmark_filter=Fill_Probe
#ifdef STARVEIL_HAVE_DESKTOP
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "backends/desktop/gl_window.h"

namespace {

using sv::render::Gl;

constexpr int kWidth = 540, kHeight = 960, kTexW = 108, kTexH = 192;  // the view at 16 texels a unit
constexpr GLenum kBgra = 0x80E1;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

GLuint Program(const Gl& gl, const char* fragment, std::string* error) {
  const char* vertex =
      "attribute vec2 aPos; attribute vec2 aTex; varying highp vec2 vTex;"
      "void main() { gl_Position = vec4(aPos, 0.0, 1.0); vTex = aTex; }";
  GLuint program = gl.CreateProgram();
  for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) *error = "a probe shader does not compile";
    gl.AttachShader(program, s);
    gl.DeleteShader(s);
  }
  gl.BindAttribLocation(program, 0, "aPos");
  gl.BindAttribLocation(program, 1, "aTex");
  gl.LinkProgram(program);
  gl.UseProgram(program);
  gl.Uniform1i(gl.GetUniformLocation(program, "uPage"), 0);
  gl.Uniform1i(gl.GetUniformLocation(program, "uOver"), 1);
  gl.Uniform1f(gl.GetUniformLocation(program, "uAlpha"), 0.6f);
  return program;
}

GLuint Texture(const Gl& gl, const std::vector<uint32_t>& bgra) {
  GLuint t = 0;
  gl.GenTextures(1, &t);
  gl.BindTexture(GL_TEXTURE_2D, t);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexImage2D(GL_TEXTURE_2D, 0, kBgra, kTexW, kTexH, 0, kBgra, GL_UNSIGNED_BYTE, bgra.data());
  return t;
}

void BM_Fill_Probe(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display: run under xvfb-run");
  std::string error;
  {
    auto win = sv::desktop::OpenGlWindow("fill_probe", kWidth, kHeight, 0, &error, sv::desktop::ContextChoice::EsOnly);
    if (!win) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return state.SkipWithError(error.c_str());
    }
    const auto* extensions = reinterpret_cast<const char*>(win->gl.GetString(GL_EXTENSIONS));
    if (!win->es || !extensions || !std::strstr(extensions, "BGRA8888")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return state.SkipWithError("no B,G,R,A textures");
    }
    SDL_GL_SetSwapInterval(0);
    const Gl& gl = win->gl;
    // A backdrop-like wall, a glass of the same at half alpha, and that glass premultiplied.
    std::vector<uint32_t> wall(kTexW * kTexH), glass(wall.size()), premultiplied(wall.size());
    for (size_t i = 0; i < wall.size(); ++i) {
      wall[i] = i % 7 ? 0xff402010u : 0xffc08040u;
      glass[i] = (wall[i] & 0x00ffffffu) | 0x80000000u;
      if (mode == 7) glass[i] = (i / 3) % 2 ? wall[i] : 0u;  // every other run of texels clear
      uint32_t p = 0x80000000u;
      for (int shift : {0, 8, 16}) p |= (((wall[i] >> shift) & 0xffu) * 128 / 255) << shift;
      premultiplied[i] = p;
    }
    gl.ActiveTexture(GL_TEXTURE1);
    const GLuint over = Texture(gl, mode == 2 ? premultiplied : glass);
    gl.ActiveTexture(GL_TEXTURE0);
    const GLuint page = Texture(gl, wall);
    const GLuint plain = mode == 5 ? Program(gl, "uniform highp sampler2D uPage; uniform lowp float uAlpha; varying highp vec2 vTex;"
                                               "void main() { gl_FragColor = texture2D(uPage, vTex) * uAlpha; }", &error)
                                   : Program(gl, "uniform highp sampler2D uPage; varying highp vec2 vTex;"
                                               "void main() { gl_FragColor = texture2D(uPage, vTex); }", &error);
    const GLuint layer = mode == 3 ? Program(gl, "uniform lowp sampler2D uOver; uniform lowp float uAlpha; varying highp vec2 vTex;"
                                                 "void main() { lowp vec4 t = texture2D(uOver, vTex); gl_FragColor = vec4(t.rgb, t.a * uAlpha); }", &error)
                     : mode == 7 ? Program(gl, "uniform lowp sampler2D uOver; varying highp vec2 vTex;"
                                                 "void main() { lowp vec4 t = texture2D(uOver, vTex);"
                                                 " if (t.a < 0.5) discard; gl_FragColor = t; }", &error)
                     : mode == 4 ? Program(gl, "uniform highp sampler2D uPage; uniform highp sampler2D uOver; varying highp vec2 vTex;"
                                               "void main() { highp vec4 b = texture2D(uPage, vTex); highp vec4 o = texture2D(uOver, vTex);"
                                               " gl_FragColor = vec4(mix(b.rgb, o.rgb, o.a), 1.0); }", &error)
                                 : Program(gl, "uniform highp sampler2D uOver; varying highp vec2 vTex;"
                                               "void main() { gl_FragColor = texture2D(uOver, vTex); }", &error);
    if (!error.empty()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return state.SkipWithError(error.c_str());
    }
    float quad[] = {-1, -1, 0, 1, 1, -1, 1, 1, 1, 1, 1, 0, -1, 1, 0, 0};
    if (mode == 6)
      for (int i = 0; i < 16; i += 4) quad[i] *= 0.01f, quad[i + 1] *= 0.01f;  // 5 x 10 pixels
    const GLushort indices[] = {0, 1, 2, 0, 2, 3};
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, quad);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, quad + 2);
    auto draw = [&] {
      gl.Disable(GL_BLEND);
      gl.UseProgram(mode == 4 ? layer : plain);
      gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
      if (mode == 7) {
        gl.UseProgram(layer);
        gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
      }
      if (mode >= 1 && mode <= 3) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(mode == 2 ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.UseProgram(layer);
        gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
      }
      SDL_GL_SwapWindow(win->window);
    };
    for (int i = 0; i < 30; ++i) draw();  // the shader variants compiled
    const double c0 = CpuSeconds();
    for (auto _ : state) draw();
    state.counters["cpu_ms_per_frame"] = (CpuSeconds() - c0) * 1e3 / static_cast<double>(state.iterations());
    gl.DeleteTextures(1, &page);
    gl.DeleteTextures(1, &over);
    gl.DeleteProgram(plain);
    gl.DeleteProgram(layer);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_Fill_Probe)->DenseRange(0, 7)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
