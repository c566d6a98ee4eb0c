// How a renderer packs the pictures of sv::Sprites into its atlas, whatever
// then draws from the pages (GL textures or the CPU rasterizer).
#pragma once
#include "platform/sprite.h"
#include "render/atlas.h"
#include "render/pixel_font.h"

namespace sv::render {

struct RegistryAtlas {
  bool fromRegistry = false;
  int registryCount = -1;  // pictures packed when last loaded

  // Whether the registry holds a different number of pictures than packed.
  bool Stale() const { return fromRegistry && Sprites::count() != registryCount; }
  // Loads the registry into `atlas` and `font`. True: the atlas was built
  // anew (every page new); false: the pictures packed before keep their
  // places (their pixels were let go) and the later ones went onto pages
  // appended after the old.
  bool Load(Atlas& atlas, PixelFont& font, int pageSize);
};

}  // namespace sv::render
