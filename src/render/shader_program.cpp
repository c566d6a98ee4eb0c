#include "render/shader_program.h"

namespace sv::render {
namespace {

constexpr const char* kVertexSource = R"(#version 100
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uPixelsToClip;  // xy scale, zw offset
varying highp vec2 vTexCoord;
varying lowp vec4 vColor;
void main() {
  gl_Position = vec4(aPosition * uPixelsToClip.xy + uPixelsToClip.zw, 0.0, 1.0);
  vTexCoord = aTexCoord;
  vColor = aColor;
}
)";

// highp texture coordinates where the GPU has them: 2048 px pages need more
// than mediump's 11 bits to land on the right texel.
constexpr const char* kFragmentSource = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uPage;
varying highp vec2 vTexCoord;
varying lowp vec4 vColor;
void main() {
  gl_FragColor = texture2D(uPage, vTexCoord) * vColor;
}
)";

// For pictures drawn as they are (the opaque backdrop): no tint to carry or
// multiply, which a software rasterizer pays for at every pixel.
constexpr const char* kPlainVertexSource = R"(#version 100
attribute vec2 aPosition;
attribute vec2 aTexCoord;
uniform vec4 uPixelsToClip;  // xy scale, zw offset
varying highp vec2 vTexCoord;
void main() {
  gl_Position = vec4(aPosition * uPixelsToClip.xy + uPixelsToClip.zw, 0.0, 1.0);
  vTexCoord = aTexCoord;
}
)";

constexpr const char* kPlainFragmentSource = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uPage;
varying highp vec2 vTexCoord;
void main() {
  gl_FragColor = texture2D(uPage, vTexCoord);
}
)";

GLuint Compile(const Gl& gl, GLenum kind, const char* source, std::string* error) {
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &source, nullptr);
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

GLuint BuildSpriteProgram(const Gl& gl, std::string* error, bool tinted) {
  GLuint vs = Compile(gl, GL_VERTEX_SHADER, tinted ? kVertexSource : kPlainVertexSource, error);
  if (!vs) return 0;
  GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, tinted ? kFragmentSource : kPlainFragmentSource, error);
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
