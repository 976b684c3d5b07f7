#pragma once
// A font as text is drawn with it: a face, a size and a character set, with glyph
// bitmaps packed into 256 x 256 sheets and a table from UTF-16 units to glyph records.
// Glyphs are made on demand by the system font renderer; the whole font, sheets
// included, is saved to and read from a font cache file (".uft") so it can be used
// later without the system font.
#include "core/resManager.h"
#include "core/tVector.h"
#include "platformSDL/platformFont.h"
#include "vgx/gTexManager.h"

class GFontSheet;
class Stream;

class GFont : public ResourceInstance
{
public:
   /// Version of the ".uft" form.
   static constexpr U32 FileVersion = 3;
   static constexpr U32 RemapSize = 65536;
   static constexpr U32 MaxPathLength = 255;
   /// Largest height, baseline, ascent or descent (either sign) a font cache file may
   /// hold: no real font comes near it, and sums of metrics stay far from overflow.
   static constexpr U32 MaxMetric = 0xFFFF;

   /// The font of the face at the size from the cache directory's ".uft" file, or made
   /// from the system font (the file name set, written later by writeFontCache). A face
   /// that is not installed falls back: "arial" to "Helvetica", "lucida console" to
   /// "Monaco", "monaco" to "Courier", any other to "Helvetica"; the chain ends with
   /// the installed face closest to "Helvetica". Empty when nothing can be made.
   static Resource<GFont> create(const char* faceName, U32 size, const char* cacheDirectory, U32 charset = 0);
   /// "dir/face size (charset).uft", cut to MaxPathLength characters.
   static void buildCachePath(char* buffer, U32 bufferSize, const char* cacheDirectory, const char* faceName,
                              U32 size, U32 charset);
   /// The next face of the fallback chain (itself at its end).
   static const char* getFallbackFace(const char* faceName);
   /// The resource constructor of ".uft" files: the font read, with its system font
   /// when the face is installed.
   static ResourceInstance* constructFromCacheFile(Stream* stream);
   /// Registers the ".gft" and ".uft" resource constructors (after the bitmap ones).
   static void registerResourceTypes();

   GFont();
   ~GFont() override;
   GFont(const GFont&) = delete;
   GFont& operator=(const GFont&) = delete;

   /// Makes this font grow from the system font (taken): metrics from it, a first sheet.
   void attachPlatformFont(PlatformFont* platformFont, const char* faceName, U32 size, U32 charset);
   /// Makes new glyphs come from the system font (taken; null for none), keeping the
   /// metrics: a font read from its cache file goes on growing this way.
   void setPlatformFont(PlatformFont* platformFont);
   bool hasPlatformFont() const { return mPlatformFont != nullptr; }

   // ---- Glyphs ----
   /// Mapped, or the system font can make it.
   bool isValidChar(U16 ch) const;
   /// The glyph record, made when unmapped; an empty record for a unit the font
   /// cannot make.
   const CharInfo& getCharInfo(U16 ch);
   /// Makes the glyph when unmapped; false when it cannot be made.
   bool loadCharInfo(U16 ch);
   /// The glyph of a unit, made when needed; null when the font cannot make it.
   const CharInfo* findGlyph(U16 ch);
   U32 getGlyphCount() const { return mCharInfoList.size(); }
   const CharInfo& getGlyph(U32 index) const { return mCharInfoList[index]; }
   /// Index of the unit's glyph record, -1 when unmapped.
   S32 getRemap(U16 ch) const { return mRemapTable[ch]; }

   U32 getSheetCount() const { return mSheets.size(); }
   GFontSheet* getSheet(S32 index) const;
   /// The texture of a sheet (a locked copy); empty for a sheet that does not exist.
   TextureHandle getTextureHandle(S32 index) const;

   // ---- Metrics ----
   U32 getHeight() const { return mHeight; }
   S32 getBaseline() const { return mBaseline; }
   U32 getAscent() const { return mAscent; }
   S32 getDescent() const { return mDescent; }
   const char* getFaceName() const { return mFaceName; }
   U32 getSize() const { return mSize; }
   U32 getCharset() const { return mCharset; }
   const char* getFileName() const { return mFileName; }
   void setFileName(const char* fileName);

   // ---- Text ----
   /// Width in pixels of UTF-8 text (0 for null).
   U32 getStrWidth(const UTF8* text);
   /// Width of at most n UTF-16 units of the text: the advances up to the first 0; a
   /// tab counts three spaces; units the font cannot make count 0.
   U32 getStrNWidth(const UTF8* text, U32 n);
   /// As getStrNWidth, plus the part of the last glyph's box beyond its advance when
   /// all n units were measured.
   U32 getStrNWidthPrecise(const UTF8* text, U32 n);
   /// How many UTF-16 units of the text fit in width pixels: with breakOnWhitespace,
   /// text that does not fit breaks after its last space.
   U32 getBreakPos(const UTF8* text, U32 n, U32 width, bool breakOnWhitespace);

   // ---- Font cache file ----
   bool read(Stream& stream);
   bool write(Stream& stream);

   // ---- Glyph strips and the cache report ----
   /// Writes every glyph side by side into one PNG, each padded and kerned.
   void exportStrip(const char* fileName, U32 padding, U32 kerning);
   /// Reads a strip made by exportStrip (same padding and kerning) back into new sheets.
   void importStrip(const char* fileName, U32 padding, U32 kerning);
   /// The font's lines of the cache report.
   void dumpInfo() const;

private:
   void resetGlyphs();
   void addSheet();
   /// Takes a sheet place for the glyph and copies its pixels there.
   void addBitmap(CharInfo& info);
   /// Tallest reservation of the glyphs on the current row (at least the font height).
   U32 measureCurrentRow() const;
   /// Converts at most n units into scratch that lives until the marker is restored.
   static const UTF16* toUTF16(const UTF8* text, U32 n, U32* count);
   static const char* nextSheetName(const char* prefix);

   PlatformFont* mPlatformFont = nullptr;
   Vector<GFontSheet*> mSheets;
   S32 mCurX = 0;
   U32 mCurY = 0;
   S32 mCurSheet = -1;
   /// Height of the current row: the tallest glyph placed on it, at least the font height.
   U32 mRowHeight = 0;
   const char* mFileName = nullptr;
   const char* mFaceName = nullptr;
   U32 mSize = 0;
   U32 mCharset = 0;
   U32 mHeight = 0;
   S32 mBaseline = 0;
   U32 mAscent = 0;
   S32 mDescent = 0;
   Vector<CharInfo> mCharInfoList;
   S32* mRemapTable;
   void* mMutex;

};
