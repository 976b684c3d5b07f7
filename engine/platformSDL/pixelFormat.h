#pragma once
// Asking for a pixel format and choosing the best of those a drawing surface offers.
#include "platformSDL/glTypes.h"

namespace Platform
{
/// A request for a double-buffered RGBA window format (and stereo when asked) with
/// these bit counts; every other field 0.
void setupPixelFormat(PixelFormatDescriptor& descriptor, U32 colorBits, U32 depthBits, U32 stencilBits,
                      bool stereo);
/// The index of the accelerated RGBA format with every flag of the request that comes
/// closest to its colour, then depth, then stencil bits (its description copied into
/// the request); 0 when none qualifies. Formats are described through the GL table.
S32 chooseBestPixelFormat(GLDeviceContext* context, PixelFormatDescriptor& request);
} // namespace Platform
