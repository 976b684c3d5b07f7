// Pixel-format requests and the choice among the formats a surface offers.
#include "platformSDL/pixelFormat.h"

#include "platform/platform.h"
#include "platformSDL/glBinding.h"

namespace
{
/// Formats beyond this index are never looked at.
constexpr S32 MaxFormats = 256;

/// Whether a candidate's bit count beats the best one's for the requested count: only
/// asked while the best misses the request.
bool closer(U32 candidate, U32 best, U32 requested)
{
   // An exact match wins, otherwise more bits do: for a request of 24 over a best of 16 a
   // candidate of 32 is taken, and a later 24 still replaces it.
   return candidate == requested || candidate > best;
}

bool better(const PixelFormatDescriptor& candidate, const PixelFormatDescriptor& best,
            const PixelFormatDescriptor& request)
{
   if (best.colorBits != request.colorBits && closer(candidate.colorBits, best.colorBits, request.colorBits))
      return true;
   if (best.depthBits != request.depthBits && closer(candidate.depthBits, best.depthBits, request.depthBits))
      return true;
   // Extra stencil bits count only when some were asked for; with a request of 0 nothing but an
   // exact 0 improves on the best.
   if (best.stencilBits != request.stencilBits &&
       (candidate.stencilBits == request.stencilBits ||
        (candidate.stencilBits > best.stencilBits && request.stencilBits > 0)))
      return true;
   // An equal candidate is no improvement, so the lowest index is kept among identical formats.
   return false;
}
} // namespace

namespace Platform
{
void setupPixelFormat(PixelFormatDescriptor& descriptor, U32 colorBits, U32 depthBits, U32 stencilBits, bool stereo)
{
   descriptor = PixelFormatDescriptor();
   descriptor.size = sizeof(PixelFormatDescriptor);
   descriptor.version = 1;
   descriptor.flags = PixelFormat::DrawToWindow | PixelFormat::SupportOpenGL | PixelFormat::DoubleBuffer;
   if (stereo)
      descriptor.flags |= PixelFormat::Stereo;
   descriptor.pixelType = PixelFormat::TypeRGBA;
   descriptor.colorBits = U8(colorBits);
   descriptor.depthBits = U8(depthBits);
   descriptor.stencilBits = U8(stencilBits);
}

S32 chooseBestPixelFormat(GLDeviceContext* context, PixelFormatDescriptor& request)
{
   PixelFormatDescriptor format;
   // The return value is the number of formats; 0 on failure skips the loop and leaves the request
   // untouched.
   S32 count = wglDescribePixelFormat(context, 1, sizeof(format), &format);
   if (count > MaxFormats)
      count = MaxFormats;
   S32 bestIndex = 0;
   PixelFormatDescriptor best = {};
   // Format indices start at 1, which leaves 0 free to mean that none was found.
   for (S32 i = 1; i <= count; ++i)
   {
      if (!wglDescribePixelFormat(context, i, sizeof(format), &format))
         continue;
      // Flags beyond the requested ones are accepted, but a single missing one rules the format
      // out.
      if ((format.flags & PixelFormat::Generic) || format.pixelType != PixelFormat::TypeRGBA ||
          (format.flags & request.flags) != request.flags)
         continue;
      if (bestIndex == 0 || better(format, best, request))
      {
         bestIndex = i;
         best = format;
      }
   }
   if (bestIndex)
      request = best;
   return bestIndex;
}
} // namespace Platform
