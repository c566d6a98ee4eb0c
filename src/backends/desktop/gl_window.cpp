/*
 * Tries each permitted context kind in table order and returns the first window whose context is
 * created and whose GL functions all load. A failed try adds its reason to a string, and its
 * window and context go with the unique_ptr at the end of the loop body. If none succeeds, the
 * collected reasons become the caller's error text.
 */
#include "backends/desktop/gl_window.h"

namespace sv::desktop {
namespace {

struct ContextKind {
  const char* name;
  int profile, major, minor;
};

constexpr ContextKind kKinds[] = {
    {"OpenGL ES 2.0", SDL_GL_CONTEXT_PROFILE_ES, 2, 0},
    {"OpenGL 2.1", 0, 2, 1},  // no profile bit: a compatibility context
};

std::string Join(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

}  // namespace

// The context goes before its window; a try that failed halfway has null for what it never made.
GlWindow::~GlWindow() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
}

std::unique_ptr<GlWindow> OpenGlWindow(const char* title, int width, int height, Uint32 flags,
                                       std::string* error, ContextChoice choice) {
  std::string tried;
  for (const ContextKind& kind : kKinds) {
    const bool es = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
    if ((choice == ContextChoice::EsOnly && !es) || (choice == ContextChoice::DesktopOnly && es)) continue;
    // SDL keeps these attributes globally, so values left from an earlier try or caller would
    // otherwise carry over.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    auto w = std::make_unique<GlWindow>();
    // The window's pixel format depends on the context kind, so each try gets a new window.
    w->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 flags | SDL_WINDOW_OPENGL);
    if (!w->window) {
      tried += std::string(tried.empty() ? "" : "; ") + "no window for " + kind.name + ": " + SDL_GetError();
      continue;
    }
    // SDL also makes the new context current, which loading the functions and GetString below rely
    // on.
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
      tried += std::string(tried.empty() ? "" : "; ") + kind.name + ": " + SDL_GetError();
      continue;
    }
    w->es = es;
    std::vector<std::string> missing = render::LoadGl(w->gl, SDL_GL_GetProcAddress);
    if (!missing.empty()) {
      tried += std::string(tried.empty() ? "" : "; ") + kind.name + " lacks " + Join(missing);
      continue;
    }
    // GetString may return null, and then the version stays empty.
    if (const GLubyte* v = w->gl.GetString(GL_VERSION)) w->version = reinterpret_cast<const char*>(v);
    return w;
  }
  // With DesktopOnly this reads "OpenGL 2.1 is not available (...)"; with both kinds tried,
  // "neither" already carries the negative, so "not" is left out.
  if (error) {
    const char* wanted = choice == ContextChoice::EsOnly        ? "OpenGL ES 2.0 is"
                         : choice == ContextChoice::DesktopOnly ? "OpenGL 2.1 is"
                                                                : "neither OpenGL ES 2.0 nor OpenGL 2.1 is";
    *error = std::string(wanted) + (choice == ContextChoice::EsThenDesktop ? "" : " not") + " available (" + tried + ")";
  }
  return nullptr;
}

}  // namespace sv::desktop
