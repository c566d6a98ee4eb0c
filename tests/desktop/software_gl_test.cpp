// Which GL drivers the desktop game goes round, drawing on the CPU itself.
#include <gtest/gtest.h>

#include "backends/desktop/software_gl.h"

namespace sv::desktop {
namespace {

TEST(SoftwareGl, TellsRasterizersOnTheCpuFromGpus) {
  struct Case { const char* renderer; bool software; };
  for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                        Case{"softpipe", true},
                        Case{"Software Rasterizer", true},
                        Case{"SwiftShader Device (LLVM 10.0.0)", true},
                        Case{"Microsoft Basic Render Driver", true},
                        Case{"LLVMPIPE", true},
                        // GPU drivers that also name LLVM, or nothing at all.
                        Case{"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
                        Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                        Case{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
                        Case{"virgl", false},
                        Case{"", false}})
    EXPECT_EQ(IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

}  // namespace
}  // namespace sv::desktop
