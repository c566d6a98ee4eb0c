#include "render/shader_program.h"

namespace sv::render {
namespace {

// TEXELS is the precision of the texels and the tint, set before each source.
constexpr const char* kVertexSource = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uPixelsToClip;  // xy scale, zw offset
varying highp vec2 vTexCoord;
varying TEXELS vec4 vColor;
void main() {
  gl_Position = vec4(aPosition * uPixelsToClip.xy + uPixelsToClip.zw, 0.0, 1.0);
  vTexCoord = aTexCoord;
  vColor = aColor;
}
)";

// highp texture coordinates where the GPU has them: 2048 px pages need more
// than mediump's 11 bits to land on the right texel. FULL is the most the
// fragment stage has.
constexpr const char* kFragmentPrecision = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#define FULL highp
#else
precision mediump float;
#define FULL mediump
#endif
)";

constexpr const char* kFragmentSource = R"(
uniform TEXELS sampler2D uPage;
varying highp vec2 vTexCoord;
varying TEXELS vec4 vColor;
void main() {
  gl_FragColor = texture2D(uPage, vTexCoord) * vColor;
}
)";

// For pictures drawn as they are (the opaque backdrop): no tint to carry or
// multiply, which a software rasterizer pays for at every pixel.
constexpr const char* kPlainVertexSource = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
uniform vec4 uPixelsToClip;  // xy scale, zw offset
varying highp vec2 vTexCoord;
void main() {
  gl_Position = vec4(aPosition * uPixelsToClip.xy + uPixelsToClip.zw, 0.0, 1.0);
  vTexCoord = aTexCoord;
}
)";

constexpr const char* kPlainFragmentSource = R"(
uniform TEXELS sampler2D uPage;
varying highp vec2 vTexCoord;
void main() {
  gl_FragColor = texture2D(uPage, vTexCoord);
}
)";

// Translucent pictures drawn with a white tint: their alpha times the tint's
// alone. At lowp the product is the tinted shader's to the bit: the colour
// channels times one are themselves, the alpha the same half floats
// multiplied.
constexpr const char* kFadedFragmentSource = R"(
uniform TEXELS sampler2D uPage;
uniform TEXELS float uAlpha;
varying highp vec2 vTexCoord;
void main() {
  TEXELS vec4 texel = texture2D(uPage, vTexCoord);
  gl_FragColor = vec4(texel.rgb, texel.a * uAlpha);
}
)";

// The backdrop under a translucent picture and the picture, mixed as
// blending would mix them, written once with blending off.
constexpr const char* kMixedVertexSource = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec2 aOverCoord;
uniform vec4 uPixelsToClip;  // xy scale, zw offset
varying highp vec2 vTexCoord;
varying highp vec2 vOverCoord;
void main() {
  gl_Position = vec4(aPosition * uPixelsToClip.xy + uPixelsToClip.zw, 0.0, 1.0);
  vTexCoord = aTexCoord;
  vOverCoord = aOverCoord;
}
)";

constexpr const char* kMixedFragmentSource = R"(
uniform TEXELS sampler2D uPage;
uniform TEXELS vec4 uTint;
varying highp vec2 vTexCoord;
varying highp vec2 vOverCoord;
void main() {
  TEXELS vec4 under = texture2D(uPage, vTexCoord);
  TEXELS vec4 over = texture2D(uPage, vOverCoord) * uTint;
  gl_FragColor = vec4(mix(under.rgb, over.rgb, over.a), 1.0);
}
)";

GLuint Compile(const Gl& gl, GLenum kind, const std::string& source, std::string* error) {
  GLuint s = gl.CreateShader(kind);
  const char* text = source.c_str();
  gl.ShaderSource(s, 1, &text, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[1024] = {};
  gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
  if (error)
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             " shader does not compile: " + log;
  gl.DeleteShader(s);
  return 0;
}

}  // namespace

GLuint BuildSpriteProgram(const Gl& gl, std::string* error, SpriteShader kind, bool fullPrecision) {
  const bool tinted = kind == SpriteShader::Tinted;
  const bool mixed = kind == SpriteShader::Mixed;
  const char* fragment = tinted                      ? kFragmentSource
                         : kind == SpriteShader::Plain ? kPlainFragmentSource
                         : mixed                       ? kMixedFragmentSource
                                                       : kFadedFragmentSource;
  const std::string version = "#version 100\n";
  // Low: the texels and the tint at lowp, which Mesa's llvmpipe computes in
  // half floats, off its fast path.
  const std::string texels = fullPrecision ? "#define TEXELS FULL\n" : "#define TEXELS lowp\n";
  GLuint vs = Compile(gl, GL_VERTEX_SHADER,
                      version + (fullPrecision ? "#define TEXELS highp\n" : texels) +
                          (tinted ? kVertexSource : mixed ? kMixedVertexSource : kPlainVertexSource),
                      error);
  if (!vs) return 0;
  GLuint fs = Compile(gl, GL_FRAGMENT_SHADER,
                      version + kFragmentPrecision + texels + fragment,
                      error);
  if (!fs) {
    gl.DeleteShader(vs);
    return 0;
  }
  GLuint p = gl.CreateProgram();
  gl.AttachShader(p, vs);
  gl.AttachShader(p, fs);
  gl.BindAttribLocation(p, kAttribPosition, "aPosition");
  gl.BindAttribLocation(p, kAttribTexCoord, "aTexCoord");
  gl.BindAttribLocation(p, kAttribColor, "aColor");
  gl.BindAttribLocation(p, kAttribOverCoord, "aOverCoord");
  gl.LinkProgram(p);
  // The program keeps the compiled stages alive for as long as it needs them.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  char log[1024] = {};
  gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
  if (error) *error = std::string("sprite shaders do not link: ") + log;
  gl.DeleteProgram(p);
  return 0;
}

}  // namespace sv::render
