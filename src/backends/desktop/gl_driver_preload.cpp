/*
 * Opens libX11 and libGL on a worker thread and makes one GLX query, whose answer is dropped, to
 * bring the driver in. Load fills the handles and Finish releases them after joining, so they need
 * no lock.
 */
#include "backends/desktop/gl_driver_preload.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace sv::desktop {
namespace {

bool OnX11() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // SDL_VIDEODRIVER may be a list: "wayland,x11" matches too.
  return !driver || std::strstr(driver, "x11") != nullptr;
}

using OpenDisplayFn = void* (*)(const char*);
using CloseDisplayFn = int (*)(void*);
using DefaultScreenFn = int (*)(void*);
using QueryExtensionsFn = const char* (*)(void*, int);

}  // namespace

GlDriverPreload::GlDriverPreload() {
  if (OnX11()) thread_ = std::thread([this] { Load(); });
}

GlDriverPreload::~GlDriverPreload() { Finish(); }

void GlDriverPreload::Load() {
  // The same libraries SDL opens; the driver itself is loaded by libGL once
  // it is asked about a screen of a display.
  x11_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  // Each early return keeps what was already opened, for Finish to release.
  if (!x11_) return;
  auto open = reinterpret_cast<OpenDisplayFn>(dlsym(x11_, "XOpenDisplay"));
  auto screen = reinterpret_cast<DefaultScreenFn>(dlsym(x11_, "XDefaultScreen"));
  if (!open || !screen) return;
  display_ = open(nullptr);
  if (!display_) return;
  gl_ = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!gl_) return;
  if (auto query = reinterpret_cast<QueryExtensionsFn>(dlsym(gl_, "glXQueryExtensionsString")))
    query(display_, screen(display_));
}

void GlDriverPreload::Wait() {
  if (thread_.joinable()) thread_.join();
}

void GlDriverPreload::Finish() {
  Wait();
  // A display implies x11_ loaded, and it must be closed while libX11 is still held.
  if (display_) {
    if (auto close = reinterpret_cast<CloseDisplayFn>(dlsym(x11_, "XCloseDisplay"))) close(display_);
    display_ = nullptr;
  }
  if (gl_) dlclose(gl_);
  if (x11_) dlclose(x11_);
  // With the handles null, the destructor's second Finish does nothing.
  gl_ = x11_ = nullptr;
}

}  // namespace sv::desktop
