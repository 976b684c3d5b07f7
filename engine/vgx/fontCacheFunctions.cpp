// Script tools around the font cache: glyphs made ahead of time, the cache reported
// and written, fonts copied, and glyph strips exported for editing and imported back.
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/fileStream.h"
#include "core/findMatch.h"
#include "core/resManager.h"
#include "platform/platform.h"
#include "vgx/gFont.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
/// Most cached fonts the functions over every font look at.
constexpr U32 MaxCachedFonts = 4096;
const char* const ReportRule = "--------------------------------------------------------------------------";

// Read from the script variable on each call, so a changed directory takes effect with the next
// font made or copied.
const char* cacheDirectory()
{
   return Con::getVariable("$GUI::fontCacheDirectory");
}

// The functions that take a face and a size get their font here. The result can be empty, so each
// caller tests it before using it.
Resource<GFont> createFont(const char* face, U32 size)
{
   return GFont::create(face, size, cacheDirectory(), 0);
}

/// Every ".uft" file the resource manager knows, by full name.
std::vector<std::string> listCachedFonts()
{
   std::vector<std::string> names;
   // With no resource manager the list stays empty, so the callers' loops never run and never
   // reach their own unchecked gResourceManager calls.
   if (!gResourceManager)
      return names;
   PatternMatchList matches("*.uft", MaxCachedFonts);
   gResourceManager->findMatches(&matches);
   // The matched names live in a buffer the next search reuses.
   for (const char* name : matches.getMatches())
      names.emplace_back(name);
   return names;
}

/// The font of a cache file; empty (with the error) when it cannot be loaded.
Resource<GFont> loadCachedFont(const std::string& name)
{
   Resource<GFont> font(gResourceManager->load(name.c_str()));
   // Two things can fail: nothing was loaded, or the loaded object is not a GFont. A dynamic_cast
   // of a null instance also gives null, so a resource without an instance takes the same path.
   if (!font.getResourceObject() || !dynamic_cast<GFont*>(font.getResourceObject()->mInstance))
   {
      Con::errorf(" o Couldn't load font : %s", name.c_str());
      // An empty resource lets the caller skip this file and go on with the rest. The error is
      // already printed, so callers add none.
      return Resource<GFont>();
   }
   return font;
}

/// Makes the unmapped units from start up to but not including end.
void populateRange(GFont& font, U32 start, U32 end, const char* caller)
{
   // The counter is wider than a unit so that an end of 65536 works: a 16-bit counter would wrap
   // from 65535 to 0 and never finish. Start 65 and end 68 try units 65, 66 and 67; equal ends try
   // nothing.
   for (U32 code = start; code < end; ++code)
   {
      U16 unit = U16(code);
      // A remap of -1 marks a unit that has no glyph yet. Passing over the others means a repeated
      // range does not load the same glyphs again.
      if (font.getRemap(unit) != -1)
         continue;
      // An invalid unit costs a warning, not the run: the loop goes on with the next one.
      if (!font.isValidChar(unit))
         Con::warnf("%s - skipping invalid char 0x%x", caller, code);
      else
         font.loadCharInfo(unit);
   }
}

/// Script ranges as units: the one plane of 65536 units bounds them.
U32 unitBound(const char* text)
{
   // The upper limit is 65536, not 65535, because the end of a range is exclusive and must still
   // be able to cover the last unit. "70000" becomes 65536 and "-5" becomes 0.
   return U32(std::clamp<S32>(Platform::atoi(text), 0, 65536));
}

// The announcement is used as a printf format and must hold one %s, which receives the path. False
// means either that the file did not open, which prints an error, or that the font's own write
// failed, which prints nothing here.
bool writeFontTo(GFont& font, const char* path, const char* announcement)
{
   FileStream stream;
   if (!gResourceManager->openFileForWrite(stream, path))
   {
      Con::errorf("      o Could not open '%s' for write!", path);
      return false;
   }
   Con::printf(announcement, path);
   return font.write(stream);
}
} // namespace

ConsoleFunctionGroupBegin(FontCache, "Functions for manipulating the font cache.");

// The two counts are the least and most arguments, with the function name counted as argv[0];
// three script arguments therefore make 4 and start at argv[1].
ConsoleFunction(populateFontCacheString, void, 4, 4,
                "(faceName, size, string) - Populate the font cache for the specified font with characters from the "
                "specified string.")
{
   S32 size = Platform::atoi(argv[2]);
   Resource<GFont> font = createFont(argv[1], U32(size));
   if (!font)
   {
      Con::errorf("populateFontCacheString - could not load font '%s %d'!", argv[1], size);
      return;
   }
   // A font can come from its cache file with no platform font behind it, as the copies from
   // duplicateCachedFont do. It has glyphs but no source for new ones, so the function stops
   // before measuring.
   if (!font->hasPlatformFont())
   {
      Con::errorf("populateFontCacheString - font '%s %d' has no platform font! Cannot generate more characters.",
                  argv[1], size);
      return;
   }
   // Measuring makes every glyph of the text.
   font->getStrNWidthPrecise(argv[3], U32(Platform::strlen(argv[3])));
}

ConsoleFunction(populateFontCacheRange, void, 5, 5,
                "(faceName, size, rangeStart, rangeEnd) - Populate the font cache for the specified font with Unicode "
                "code points in the specified range. Note we only support BMP-0, so code points range from 0 to 65535.")
{
   S32 size = Platform::atoi(argv[2]);
   Resource<GFont> font = createFont(argv[1], U32(size));
   if (!font)
   {
      Con::errorf("populateFontCacheRange - could not load font '%s %d'!", argv[1], size);
      return;
   }
   // Compares the numbers before unitBound clamps them, so 70000 to 66000 is reported as reversed
   // instead of shrinking to an empty range. Equal ends pass and make nothing.
   if (Platform::atoi(argv[4]) < Platform::atoi(argv[3]))
   {
      Con::errorf("populateFontCacheRange - range start is after end!");
      return;
   }
   if (!font->hasPlatformFont())
   {
      Con::errorf("populateFontCacheRange - font '%s %d' has no platform font! Cannot generate more characters.",
                  argv[1], size);
      return;
   }
   // Clamping keeps the order of the two ends, so the test above still holds here: 65 to 100000
   // tries units 65 to 65535.
   populateRange(*font, unitBound(argv[3]), unitBound(argv[4]), "populateFontCacheRange");
}

ConsoleFunction(dumpFontCacheStatus, void, 1, 1,
                "() - Return a full description of all cached fonts, along with info on the codepoints each contains.")
{
   std::vector<std::string> names = listCachedFonts();
   Con::printf("%s", ReportRule);
   // The count is of files found; a file that then fails to load is still in it.
   Con::printf("   Font Cache Usage Report (%d fonts found)", S32(names.size()));
   for (const std::string& name : names)
      if (Resource<GFont> font = loadCachedFont(name))
         font->dumpInfo();
}

ConsoleFunction(writeFontCache, void, 1, 1, "() - force all cached fonts toserialize themselves to the cache.")
{
   std::vector<std::string> names = listCachedFonts();
   Con::printf("%s", ReportRule);
   Con::printf("   Writing font cache to disk (%d fonts found)", S32(names.size()));
   for (const std::string& name : names)
   {
      Resource<GFont> font(gResourceManager->load(name.c_str()));
      if (!font.getResourceObject() || !dynamic_cast<GFont*>(font.getResourceObject()->mInstance))
      {
         Con::errorf(" o Couldn't find font : %s", name.c_str());
         continue;
      }
      // The font goes back to the name it was loaded from, and the loop moves on to the next font
      // whatever the result.
      writeFontTo(*font, name.c_str(), "      o Writing '%s' to disk...");
   }
}

ConsoleFunction(populateAllFontCacheString, void, 2, 2,
                "(string) - Populate the font cache for all fonts with characters from the specified string.")
{
   std::vector<std::string> names = listCachedFonts();
   Con::printf("Populating font cache with string '%s' (%d fonts found)", argv[1], S32(names.size()));
   for (const std::string& name : names)
   {
      Resource<GFont> font = loadCachedFont(name);
      if (!font)
         continue;
      // A font that cannot grow is reported and passed over, so it does not keep the others from
      // being filled.
      if (!font->hasPlatformFont())
      {
         Con::errorf("populateAllFontCacheString - font '%s' has no platform font! Cannot generate more characters.",
                     name.c_str());
         continue;
      }
      font->getStrNWidthPrecise(argv[1], U32(Platform::strlen(argv[1])));
   }
}

ConsoleFunction(populateAllFontCacheRange, void, 3, 3,
                "(rangeStart, rangeEnd) - Populate the font cache for all fonts with Unicode code points in the "
                "specified range. Note we only support BMP-0, so code points range from 0 to 65535.")
{
   S32 rangeStart = Platform::atoi(argv[1]);
   S32 rangeEnd = Platform::atoi(argv[2]);
   // Tested once before the files are listed, so a reversed range costs one error and loads no
   // font.
   if (rangeEnd < rangeStart)
   {
      Con::errorf("populateAllFontCacheRange - range start is after end!");
      return;
   }
   std::vector<std::string> names = listCachedFonts();
   // The heading shows the numbers before clamping: an end of 70000 prints as 0x11170, while the
   // loop below stops at 0x10000.
   Con::printf("Populating font cache with range 0x%x to 0x%x (%d fonts found)", U32(rangeStart), U32(rangeEnd),
               S32(names.size()));
   for (const std::string& name : names)
   {
      Resource<GFont> font = loadCachedFont(name);
      if (!font)
         continue;
      if (!font->hasPlatformFont())
      {
         Con::errorf("populateAllFontCacheRange - font '%s' has no platform font! Cannot generate more characters.",
                     name.c_str());
         continue;
      }
      Con::printf("   o Populating font '%s'", name.c_str());
      populateRange(*font, unitBound(argv[1]), unitBound(argv[2]), "populateAllFontCacheRange");
   }
}

ConsoleFunction(exportCachedFont, void, 6, 6,
                "(fontName, size, fileName, padding, kerning) - Export specified font to the specified filename as a "
                "PNG. The image can then be processed in Photoshop or another tool and reimported using "
                "importCachedFont. Characters in the font areexported as one long strip.")
{
   S32 size = Platform::atoi(argv[2]);
   Resource<GFont> font = createFont(argv[1], U32(size));
   if (!font)
   {
      Con::errorf("exportCachedFont - could not load font '%s %d'!", argv[1], size);
      return;
   }
   // Negative padding or kerning becomes 0 before the conversion to unsigned; without that, -1
   // would turn into 4294967295.
   font->exportStrip(argv[3], U32(std::max(0, Platform::atoi(argv[4]))), U32(std::max(0, Platform::atoi(argv[5]))));
}

ConsoleFunction(importCachedFont, void, 6, 6,
                "(fontName, size, fileName, padding, kerning) - Import an image strip from exportCachedFont. Call with "
                "the same parameters you called exportCachedFont.")
{
   S32 size = Platform::atoi(argv[2]);
   Resource<GFont> font = createFont(argv[1], U32(size));
   if (!font)
   {
      Con::errorf("importCachedFont - could not load font '%s %d'!", argv[1], size);
      return;
   }
   // Clamps exactly as exportCachedFont does, so the same typed arguments give both calls the same
   // numbers.
   font->importStrip(argv[3], U32(std::max(0, Platform::atoi(argv[4]))), U32(std::max(0, Platform::atoi(argv[5]))));
}

ConsoleFunction(duplicateCachedFont, void, 4, 4,
                "(oldFontName, oldFontSize, newFontName) -Copy the specified old font to a new name. The new copy will "
                "not have a platform font backing it, and so will never have characters added to it. But this is "
                "useful for making copies of fonts to add postprocessing effects to via exportCachedFont.")
{
   S32 size = Platform::atoi(argv[2]);
   char path[GFont::MaxPathLength + 1];
   // The path joins the new name with the old size, using the same directory and last argument as
   // createFont. The copy therefore keeps the size of the original.
   GFont::buildCachePath(path, sizeof(path), cacheDirectory(), argv[3], U32(size), 0);
   Resource<GFont> font = createFont(argv[1], U32(size));
   if (!font)
   {
      Con::errorf(" o Couldn't find font : %s", path);
      return;
   }
   // The copy keeps the old face name inside.
   writeFontTo(*font, path, "      o Writing duplicate font '%s' to disk...");
}

ConsoleFunctionGroupEnd(FontCache);
