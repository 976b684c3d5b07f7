#pragma once
// The pieces the two font file forms share: glyph records of 9 bytes and glyph sheets
// as PNG images, each checked against what the file really holds.
#include "core/tVector.h"
#include "platformSDL/platformFont.h"

class GFontSheet;
class Stream;

namespace GFontFile
{
/// Most glyph records a file may hold: one per UTF-16 unit.
static constexpr U32 MaxGlyphs = 65536;
/// Most sheets: a record's sheet index is 16 bits with one value meaning none.
static constexpr U32 MaxSheets = 0xFFFF;

/// Reads count records; false on a short read or a count above MaxGlyphs.
bool readGlyphs(Stream& stream, U32 count, Vector<CharInfo>& glyphs);
bool writeGlyphs(Stream& stream, const Vector<CharInfo>& glyphs);

/// Reads count PNG sheets of 256 x 256 pixels, registered under "font_%d" names.
/// False (and nothing kept) on a bad image or a count above MaxSheets.
bool readSheets(Stream& stream, U32 count, Vector<GFontSheet*>& sheets);
bool writeSheets(Stream& stream, const Vector<GFontSheet*>& sheets);
void deleteSheets(Vector<GFontSheet*>& sheets);

/// True when every glyph with pixels lies inside an existing sheet.
bool glyphsFitSheets(const Vector<CharInfo>& glyphs, const Vector<GFontSheet*>& sheets);

/// The next sheet texture name, "<prefix>_<n>", from one counter for every font kind
/// so that no two sheets share a texture name.
const char* nextSheetName(const char* prefix);

/// A stream read that neither failed nor ran short.
bool streamOk(const Stream& stream);
} // namespace GFontFile
