// A window with a current GL context: OpenGL ES 2.0 where the system has it,
// else desktop OpenGL 2.1, with the renderer's entry points loaded.
#pragma once
#include <SDL.h>
#include <memory>
#include <string>
#include "render/gl_functions.h"

namespace sv::desktop {

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool es = false;      // OpenGL ES (else desktop GL)
  std::string version;  // the driver's GL_VERSION
  render::Gl gl;

  GlWindow() = default;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  ~GlWindow();

  void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }
};

// Which contexts to try, in order. The game takes the first that works;
// tests pin one to check both.
enum class ContextChoice { EsThenDesktop, EsOnly, DesktopOnly };

// SDL's video must be initialised. `flags` add to SDL_WINDOW_OPENGL (e.g.
// resizable, high-DPI, hidden). Null with a message naming what is missing.
std::unique_ptr<GlWindow> OpenGlWindow(const char* title, int width, int height, Uint32 flags,
                                       std::string* error,
                                       ContextChoice choice = ContextChoice::EsThenDesktop);

}  // namespace sv::desktop
