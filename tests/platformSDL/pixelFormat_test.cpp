/*
 * Checks how Platform picks a pixel format, with the system's format list replaced by a vector.
 * The fixture registers a fake describe function under the name the chooser looks up. A test then
 * fills the vector, builds a request through setupPixelFormat and compares the index it gets back.
 * Indexes count from 1, and 0 means that no format qualified.
 */
#include "platformSDL/glBinding.h"
#include "platformSDL/pixelFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Shared by all tests and not emptied by the fixture, so a test that chooses a format has to fill
// it first.
std::vector<PixelFormatDescriptor> gFormats;

S32 describeFake(GLDeviceContext*, S32 index, U32 size, PixelFormatDescriptor* out)
{
   if (index < 1 || index > S32(gFormats.size()))
      return 0;
   // The count is returned even when out is null or too small, so a caller can ask for the number
   // of formats alone.
   if (out && size >= sizeof(PixelFormatDescriptor))
      *out = gFormats[U32(index - 1)];
   return S32(gFormats.size());
}

PixelFormatDescriptor format(U32 color, U32 depth, U32 stencil, U32 extraFlags = 0, U8 type = PixelFormat::TypeRGBA)
{
   PixelFormatDescriptor f;
   Platform::setupPixelFormat(f, color, depth, stencil, false);
   // Flags can only be added here; a format that lacks one needs the bit cleared afterwards.
   f.flags |= extraFlags;
   f.pixelType = type;
   return f;
}

class PixelFormatTest : public ::testing::Test
{
protected:
   PixelFormatTest() { GLBinding::setEntryPoint("wglDescribePixelFormat", reinterpret_cast<GLProc>(describeFake)); }
   ~PixelFormatTest() override { GLBinding::setEntryPoint("wglDescribePixelFormat", nullptr); }

   S32 choose(U32 color, U32 depth, U32 stencil)
   {
      PixelFormatDescriptor request;
      Platform::setupPixelFormat(request, color, depth, stencil, false);
      return Platform::chooseBestPixelFormat(nullptr, request);
   }
};
} // namespace

TEST_F(PixelFormatTest, ARequestIsADoubleBufferedRGBAWindowFormat)
{
   PixelFormatDescriptor request;
   Platform::setupPixelFormat(request, 32, 24, 8, false);
   EXPECT_EQ(request.size, 40);
   EXPECT_EQ(request.version, 1);
   EXPECT_EQ(request.flags, 0x25u);
   EXPECT_EQ(request.colorBits, 32);
   EXPECT_EQ(request.depthBits, 24);
   EXPECT_EQ(request.stencilBits, 8);
   Platform::setupPixelFormat(request, 16, 16, 0, true);
   // The last argument adds the single bit 0x2: 0x25 becomes 0x27.
   EXPECT_EQ(request.flags, 0x27u);
   EXPECT_EQ(request.alphaBits, 0);
}

TEST_F(PixelFormatTest, TheClosestAcceleratedCandidateWinsWhateverTheOrder)
{
   const struct
   {
      std::vector<PixelFormatDescriptor> formats;
      U32 color, depth, stencil;
      S32 expected;
   } cases[] = {
      {{format(32, 16, 8), format(32, 24, 8)}, 32, 24, 8, 2},
      {{format(32, 24, 8), format(32, 16, 8)}, 32, 24, 8, 1},
      // More stencil bits replace an otherwise equal format only when stencil is asked for.
      {{format(32, 24, 0), format(32, 24, 8)}, 32, 24, 0, 1},
      {{format(32, 24, 0), format(32, 24, 8)}, 32, 24, 4, 2},
      // Software, colour-index and single-buffered formats are never candidates.
      {{format(32, 24, 8, PixelFormat::Generic), format(16, 16, 0)}, 32, 24, 8, 2},
      {{format(32, 24, 8, 0, PixelFormat::TypeColorIndex)}, 32, 24, 8, 0},
      {{format(16, 16, 0), format(32, 16, 0), format(24, 16, 0)}, 32, 16, 0, 2},
      {{}, 16, 16, 8, 0},
   };
   for (U32 i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
   {
      SCOPED_TRACE(i);
      gFormats = cases[i].formats;
      EXPECT_EQ(choose(cases[i].color, cases[i].depth, cases[i].stencil), cases[i].expected);
   }
   gFormats = {format(32, 24, 8, PixelFormat::DoubleBuffer)};
   // Without its double-buffer bit the only format in the list no longer qualifies, so the result
   // is 0.
   gFormats[0].flags &= ~PixelFormat::DoubleBuffer;
   EXPECT_EQ(choose(32, 24, 8), 0);
}

TEST_F(PixelFormatTest, TheChosenFormatIsCopiedIntoTheRequestAndOnlyTheFirst256AreLookedAt)
{
   gFormats.assign(300, format(16, 16, 0));
   // This is entry 300, beyond the 256 examined, so the exact match loses to entry 1, the first of
   // 299 equal formats.
   gFormats[299] = format(32, 24, 8);
   PixelFormatDescriptor request;
   Platform::setupPixelFormat(request, 32, 24, 8, false);
   EXPECT_EQ(Platform::chooseBestPixelFormat(nullptr, request), 1);
   EXPECT_EQ(request.colorBits, 16);
}
