#pragma once
// The 256-colour table of a paletted bitmap.
#include "core/color.h"
#include "platform/types.h"

class Stream;

class GPalette
{
public:
   static constexpr U32 ColorCount = 256;

   /// How the colours are used when uploaded.
   enum PaletteType : U32
   {
      RGB = 0,
      RGBA = 1, ///< any value but RGB means RGBA
   };

   GPalette() = default;
   virtual ~GPalette() = default;

   U32 getPaletteType() const { return mPaletteType; }
   void setPaletteType(U32 type) { mPaletteType = type; }
   ColorI* getColors() { return mColors; }
   const ColorI* getColors() const { return mColors; }
   const ColorI& getColor(U8 index) const { return mColors[index]; }

   /// The stream form: U32 version (skipped), U32 type, 256 x red, green, blue, alpha.
   /// False, with the palette unchanged, when the stream ends early.
   bool read(Stream& stream);

private:
   U32 mPaletteType = RGB;
   ColorI mColors[ColorCount];
};
