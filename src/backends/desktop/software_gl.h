// Whether the GL the system gave us is a rasterizer running on the CPU, as
// on a machine without a GPU (or one told to do without it).
#pragma once
#include <string_view>

namespace sv::desktop {

// `glRenderer` is the driver's GL_RENDERER string.
bool IsSoftwareRasterizer(std::string_view glRenderer);

}  // namespace sv::desktop
