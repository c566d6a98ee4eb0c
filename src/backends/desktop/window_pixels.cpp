/*
 * Lends the window's SDL surface to code that draws on the CPU, then shows the result.
 * WindowPixelsAvailable probes whether the surface has a usable format; Begin checks it again,
 * locks it if SDL requires that and describes it in target_, and Present unlocks and shows it. A
 * successful Begin therefore needs a Present after it, and ReadRgba reads through the same
 * target_.
 */
#include "backends/desktop/window_pixels.h"

namespace sv::desktop {
namespace {

// Counts the zero bits below the mask's lowest set bit: 0x00ff0000 gives 16. A zero mask gives 0
// instead of looping forever, and Drawable then rejects it.
int Shift(Uint32 mask) {
  int shift = 0;
  while (mask && !(mask & 1u)) mask >>= 1, ++shift;
  return shift;
}

// 32-bit pixels with 8-bit red, green and blue: what the renderer writes.
bool Drawable(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  // The pitch must divide by 4 because Begin turns it from bytes into whole pixels.
  return f->BytesPerPixel == 4 && s->pitch % 4 == 0 && f->Rmask >> Shift(f->Rmask) == 0xffu &&
         f->Gmask >> Shift(f->Gmask) == 0xffu && f->Bmask >> Shift(f->Bmask) == 0xffu;
}

}  // namespace

bool WindowPixelsAvailable(SDL_Window* window, std::string* error) {
  // SDL would otherwise draw its surface through a GL texture where it can:
  // the very rasterizer the game means to go round.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  if (!Drawable(s)) {
    if (error) *error = std::string("its pixels are ") + SDL_GetPixelFormatName(s->format->format);
    return false;
  }
  return true;
}

bool WindowPixels::Begin(render::PixelTarget& target, std::string* error) {
  // Fetched anew each time, since a resize invalidates the surface SDL gave before.
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_ || !Drawable(surface_)) {
    if (error) *error = surface_ ? "the window's pixels changed format" : SDL_GetError();
    surface_ = nullptr;
    return false;
  }
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
    if (error) *error = SDL_GetError();
    // With surface_ null, Present returns false and does not unlock what was never locked.
    surface_ = nullptr;
    return false;
  }
  const SDL_PixelFormat* f = surface_->format;
  target_.pixels = static_cast<uint32_t*>(surface_->pixels);
  target_.width = surface_->w;
  target_.height = surface_->h;
  target_.pitch = surface_->pitch / 4;
  target_.redShift = Shift(f->Rmask);
  target_.greenShift = Shift(f->Gmask);
  target_.blueShift = Shift(f->Bmask);
  target = target_;
  return true;
}

bool WindowPixels::Present(std::string* error) {
  if (!surface_) return false;
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  if (SDL_UpdateWindowSurface(window_) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  return true;
}

std::vector<uint8_t> WindowPixels::ReadRgba() const {
  std::vector<uint8_t> rgba;
  if (!target_.pixels) return rgba;
  rgba.reserve(static_cast<size_t>(target_.width) * static_cast<size_t>(target_.height) * 4);
  for (int y = 0; y < target_.height; ++y) {
    // Steps by pitch, not width, as rows may end in padding.
    const uint32_t* row = target_.pixels + static_cast<ptrdiff_t>(y) * target_.pitch;
    for (int x = 0; x < target_.width; ++x) {
      for (int shift : {target_.redShift, target_.greenShift, target_.blueShift})
        rgba.push_back(static_cast<uint8_t>(row[x] >> shift));
      rgba.push_back(255);
    }
  }
  return rgba;
}

}  // namespace sv::desktop
