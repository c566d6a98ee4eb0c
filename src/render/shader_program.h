// Compiling and linking the sprite shader pair. The sources are GLSL ES 1.00
// ("#version 100"), which GLES2, WebGL 1 and desktop GL 2.1 drivers all take.
#pragma once
#include <string>
#include "render/gl_functions.h"

namespace sv::render {

// Attribute slots bound before linking.
enum : GLuint { kAttribPosition = 0, kAttribTexCoord = 1, kAttribColor = 2, kAttribOverCoord = 3 };

enum class SpriteShader {
  Tinted,  // texels times the quad's colour
  Plain,   // the texels as they are, with no colour attribute
  Faded,   // the texels with their alpha times the uniform uAlpha, no colour attribute
  Mixed,   // opaque: the backdrop's texel with a translucent picture's over it, tinted by
           // the uniform uTint (the overlay's texel coordinates in aOverCoord)
};

// Returns the program, or 0 with a description (the driver's log) in `error`.
// Full precision: the texels and the tint at the most the GPU has (highp
// where the fragment stage has it), else at lowp.
GLuint BuildSpriteProgram(const Gl& gl, std::string* error, SpriteShader kind = SpriteShader::Tinted,
                          bool fullPrecision = true);

}  // namespace sv::render
