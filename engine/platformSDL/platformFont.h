#pragma once
// The system font renderer as the font cache sees it: a face made at a size, asked for
// one character at a time, answering with a coverage bitmap and the metrics that place
// it. The cache (GFont) packs the bitmaps into its glyph sheets.
#include "platform/types.h"

/// One glyph: where it lies on a sheet, its box, how it sits on the pen and baseline.
struct CharInfo
{
   static constexpr U16 NoSheet = 0xFFFF;

   U16 bitmapIndex = NoSheet; ///< sheet holding the glyph; NoSheet when it has no place
   U8 xOffset = 0;            ///< top-left corner of the box on its sheet
   U8 yOffset = 0;
   U8 width = 0;              ///< box size in pixels
   U8 height = 0;
   S8 xOrigin = 0;            ///< pen position to the box's left edge
   S8 yOrigin = 0;            ///< baseline up to the box's top edge
   S8 xIncrement = 0;         ///< pen movement after the glyph
   U8* bitmapData = nullptr;  ///< width * height coverage bytes (new[]), or null
};

class PlatformFont
{
public:
   virtual ~PlatformFont() = default;

   /// The first character of the UTF-8 text.
   virtual bool isValidChar(const UTF8* str) const = 0;
   virtual bool isValidChar(U16 ch) const = 0;
   /// Cell height in pixels (ascent + descent).
   virtual U32 getFontHeight() const = 0;
   /// Ascent in pixels.
   virtual U32 getFontBaseline() const = 0;
   /// The first character of the UTF-8 text.
   virtual CharInfo& getCharInfo(const UTF8* str) const = 0;
   /// The renderer's own record, overwritten by the next call; its pixels are freshly
   /// allocated and the caller takes them.
   virtual CharInfo& getCharInfo(U16 ch) const = 0;
   virtual bool createFont(const char* name, U32 size, U32 charset) = 0;

   /// A font of an installed face whose cell height is `size`; null when the face is
   /// not installed or size is 0.
   static PlatformFont* create(const char* name, U32 size, U32 charset);
   /// As create, but a face that is not installed is replaced by the closest installed
   /// one: the last resort of the font cache's fallback chain.
   static PlatformFont* createClosest(const char* name, U32 size, U32 charset);

   /// Releases the renderer's shared state (made on first use); fonts made before must
   /// be deleted first.
   static void shutdownRenderer();
};

namespace PlatformFontCoverage
{
/// Renderers present coverage as 65 grey levels (0-64); fonts store 0-255.
inline U8 fromGreyLevel(U32 level)
{
   U32 value = level * 4;
   return U8(value > 255 ? 255 : value);
}
/// 0-255 coverage to the nearest of the 65 grey levels.
inline U32 toGreyLevel(U8 coverage)
{
   return (U32(coverage) * 64 + 127) / 255;
}
} // namespace PlatformFontCoverage
