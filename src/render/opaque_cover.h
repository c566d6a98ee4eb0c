// Whether the opaque calls of a batch (drawn first, blending off) cover every
// pixel of the drawable, so the clear before them would show nowhere.
#pragma once
#include "render/quad_batch.h"

namespace sv::render {

// True only when it is sure: upright opaque quads spanning the drawable's
// width whose rows together leave no gap from its bottom to its top. Turned
// quads and narrower ones are not counted.
bool OpaqueCallsCover(const QuadBatch& batch, int drawableW, int drawableH);

}  // namespace sv::render
