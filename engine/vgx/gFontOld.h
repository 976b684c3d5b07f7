#pragma once
// The older fixed font of 256 characters (".gft" files): glyph records, sheets and a
// table from byte values to records. Read only; nothing writes this form any more.
#include "core/resManager.h"
#include "core/tVector.h"
#include "platformSDL/platformFont.h"

class GFontSheet;
class Stream;

class GOldFont : public ResourceInstance
{
public:
   static constexpr U32 FileVersion = 1;

   /// The resource constructor of ".gft" files.
   static ResourceInstance* constructFromFile(Stream* stream);

   GOldFont();
   ~GOldFont() override;
   GOldFont(const GOldFont&) = delete;
   GOldFont& operator=(const GOldFont&) = delete;

   /// False, keeping what the font held, when the file is damaged.
   bool read(Stream& stream);

   U32 getHeight() const { return mHeight; }
   U32 getBaseline() const { return mBaseline; }
   U32 getSheetCount() const { return mSheets.size(); }
   GFontSheet* getSheet(U32 index) const { return index < mSheets.size() ? mSheets[index] : nullptr; }
   /// The record of a byte value, null when unmapped.
   const CharInfo* getCharInfo(U8 ch) const;

private:
   Vector<GFontSheet*> mSheets;
   U32 mHeight = 0;
   U32 mBaseline = 0;
   Vector<CharInfo> mCharInfoList;
   S16 mRemapTable[256];
};
