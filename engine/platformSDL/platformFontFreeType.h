#pragma once
// The system font renderer: fontconfig finds an installed face by its family name,
// FreeType renders single characters into coverage bitmaps with the metrics the font
// cache expects (the size is the cell height, ascent + descent).
#include "platformSDL/platformFont.h"

typedef struct FT_FaceRec_* FT_Face;

class FreeTypeFont : public PlatformFont
{
public:
   /// With acceptClosest, a face that is not installed is replaced by fontconfig's
   /// closest match instead of failing.
   explicit FreeTypeFont(bool acceptClosest = false) : mAcceptClosest(acceptClosest) {}
   ~FreeTypeFont() override;
   FreeTypeFont(const FreeTypeFont&) = delete;
   FreeTypeFont& operator=(const FreeTypeFont&) = delete;

   bool isValidChar(const UTF8* str) const override;
   /// Every unit but 0: the face's coverage is not consulted, a missing glyph renders
   /// as the face's placeholder.
   bool isValidChar(U16 ch) const override;
   U32 getFontHeight() const override { return mHeight; }
   U32 getFontBaseline() const override { return mBaseline; }
   CharInfo& getCharInfo(const UTF8* str) const override;
   CharInfo& getCharInfo(U16 ch) const override;
   bool createFont(const char* name, U32 size, U32 charset) override;

private:
   /// Scales the face so that its cell (the OS/2 window ascent and descent, or the
   /// ascender and descender) is `size` pixels high; sets height and baseline.
   bool setCellHeight(U32 size);

   bool mAcceptClosest;
   FT_Face mFace = nullptr;
   U32 mHeight = 0;
   U32 mBaseline = 0;
};
