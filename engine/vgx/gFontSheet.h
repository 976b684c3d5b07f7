#pragma once
// A glyph sheet of a font: a 256 x 256 bitmap of coverage (or, after a strip import,
// of the strip's format) and the texture text is drawn from. The texture manager
// connects through FontSheetTextures: it registers each sheet's bitmap as a texture
// under the sheet's name (bitmap texture, not clamped, nearest filtering), re-sends it
// when the texture is next asked for after glyphs were added (a string measured glyph by
// glyph sends its sheet once, not once a glyph) and lets go of it when the sheet is
// destroyed. Until it installs its functions a sheet is its bitmap alone.
#include "platform/types.h"

class GBitmap;
class GFontSheet;

namespace FontSheetTextures
{
struct Hooks
{
   /// The sheet is new: make its texture (the sheet keeps owning the bitmap).
   void (*registerSheet)(GFontSheet& sheet);
   /// The sheet's bitmap changed: send it again.
   void (*refreshSheet)(GFontSheet& sheet);
   /// The sheet goes away: drop its texture.
   void (*releaseSheet)(GFontSheet& sheet);
};
/// Null restores the stand-ins that do nothing.
void install(const Hooks* hooks);
} // namespace FontSheetTextures

class GFontSheet
{
public:
   static constexpr U32 Size = 256;

   /// Takes the bitmap and registers its texture under the (interned) name.
   GFontSheet(const char* textureName, GBitmap* bitmap);
   ~GFontSheet();
   GFontSheet(const GFontSheet&) = delete;
   GFontSheet& operator=(const GFontSheet&) = delete;

   const char* getTextureName() const { return mTextureName; }
   GBitmap* getBitmap() const { return mBitmap; }
   /// The bitmap changed: the texture gets it again before it is next used.
   void markChanged() { mChanged = true; }
   /// Sends the bitmap to the texture if it changed since it was last sent.
   void sendChanges();

   /// Whatever the texture manager keeps for the sheet's texture.
   void* textureData = nullptr;

private:
   const char* mTextureName;
   GBitmap* mBitmap;
   bool mChanged = false;
};
