#pragma once
// Recognition of the markup tags of the rich text controls. A tag is "<", a tag word
// (any letter case), its arguments and a closing ">"; an argument runs up to the first
// ":", ">", newline or end of text and is never empty, so an argument can hold no
// ":" at all. Anything that does not parse is plain text. Both the layout and the tag
// stripper read tags through here; they differ only in what they accept.
#include "core/color.h"
#include "platform/types.h"

/// One argument of a tag: a span of the text (not terminated).
struct MLArg
{
   const char* text = nullptr;
   U32 length = 0;

   /// The integer the argument starts with, as scripts read integers.
   S32 toInt() const;
   bool startsWith(const char* prefix) const;
};

enum class MLTagKind : U8
{
   Break,       ///< "br>"
   Font,        ///< "font:" face ":" size
   LineTag,     ///< "tag:" id
   Color,       ///< "color:" rrggbb[aa]
   ShadowColor, ///< "shadowcolor:"
   LinkColor,   ///< "linkcolor:"
   LinkColorHL, ///< "linkcolorhl:"
   Shadow,      ///< "shadow:" x ":" y
   Bitmap,      ///< "bitmap:" name
   BitmapBreak, ///< "bitmapk:" name: below every floating bitmap first
   StylePush,   ///< "spush>"
   StylePop,    ///< "spop>"
   SBreak,      ///< "sbreak>"
   JustLeft,
   JustRight,
   JustCenter,
   Link,        ///< "a:" url
   LinkEnd,     ///< "/a>"
   LMargin,
   LMarginPercent,
   RMargin,
   RMarginPercent,
   Clip,        ///< "clip:" pixels
   ClipEnd,     ///< "/clip>"
   Div,         ///< "div:" value
   Tab,         ///< "tab:" x[,x...]
};

/// What a caller accepts beyond the common form.
enum class MLTagRules : U8
{
   Layout, ///< font sizes 1 to 64, colours of 6 or 8 characters, no empty tab stop
   Strip,  ///< any font size, colours of exactly 6 characters
};

struct MLTag
{
   MLTagKind kind = MLTagKind::Break;
   MLArg args[2];
   U32 length = 0; ///< bytes from "<" through ">"
};

/// Parses the tag that starts at text (which points at "<"); false when it is plain text.
bool mlParseTag(const char* text, MLTagRules rules, MLTag* tag);

/// A colour argument of 6 or 8 characters (alpha 255 with 6): each pair is 16 x first +
/// second, kept to 8 bits, where digits count 0-9, letters 10-35 and anything else -1.
ColorI mlColorFromArg(const MLArg& arg);
