// The first translucent picture over the opaque backdrop (the planet or
// nebula drifting behind the play field) mixed into the backdrop in one
// opaque pass. Blended, a software rasterizer would write the backdrop under
// it and then read it back to blend; mixed, each pixel there is written once
// from two texels, and the backdrop around it keeps its blending-off quads.
#pragma once
#include <vector>
#include "render/quad_batch.h"

namespace sv::render {

struct MixVertex {
  float x, y;    // drawable pixels, origin bottom left
  float u, v;    // the backdrop's texel
  float ou, ov;  // the overlay's texel
};

struct BackdropOverlay {
  std::vector<Vertex> backdrop;  // the backdrop's quads with the overlay's box cut out, 4 corners each
  std::vector<MixVertex> mixed;  // the backdrop under the overlay, 4 corners each
  uint32_t tint = 0xffffffffu;   // the overlay's, bytes R,G,B,A
  int page = -1;                 // the one page both are on
  int call = -1;                 // the batch's call the overlay opens: its first quad is drawn here

  int backdropQuads() const { return static_cast<int>(backdrop.size() / 4); }
  int mixedQuads() const { return static_cast<int>(mixed.size() / 4); }
};

// Fills `out` when the batch opens with opaque calls whose quads are all
// upright and the first blended quad is upright too, all on one page; the
// caller knows that the opaque quads cover the drawable. False otherwise,
// and the batch is drawn as it is. Drawn in order (out.backdrop, out.mixed,
// then the batch from the overlay's call on, less its first quad), the
// picture is the batch's.
bool MergeFirstOverlay(const QuadBatch& batch, BackdropOverlay& out);

}  // namespace sv::render
