#include "core/offscreen.h"

#include <new>

bool CreateOffscreen(GWorldPtr* world, uint16_t width, uint16_t height, uint16_t depth) {
  if (world == nullptr) return false;
  *world = nullptr;
  // The rectangle is signed 16 bit; a larger size cannot be described.
  if (depth != 32 || width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF) return false;
  auto* w = new (std::nothrow) GWorld;
  if (w == nullptr) return false;
  w->top = 0;
  w->left = 0;
  w->bottom = int16_t(height);
  w->right = int16_t(width);
  w->depth = 32;
  w->rowBytes = uint32_t(width) * 4;
  w->foreground = RgbColor{0, 0, 0};
  w->background = RgbColor{65535, 65535, 65535};
  try {
    w->pixels.assign(size_t(w->rowBytes) * height, 0xFF);
  } catch (const std::bad_alloc&) {
    delete w;
    return false;
  }
  *world = w;
  return true;
}

bool DisposeOffscreen(GWorldPtr* world) {
  if (world != nullptr) {
    delete *world;
    *world = nullptr;
  }
  return true;
}
