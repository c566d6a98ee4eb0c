/*
 * Expands SV_GL_FUNCTIONS into one lookup per entry point; a failed one leaves its pointer null
 * and reports the symbol.
 */
#include "render/gl_functions.h"

namespace sv::render {

std::vector<std::string> LoadGl(Gl& gl, GlProcLoader load) {
  std::vector<std::string> missing;
#define SV_GL_LOAD(type, member, symbol)                      \
  gl.member = reinterpret_cast<type>(load(#symbol));          \
  if (!gl.member) missing.emplace_back(#symbol);
  SV_GL_FUNCTIONS(SV_GL_LOAD)
#undef SV_GL_LOAD
  return missing;
}

}  // namespace sv::render
