/*
 * Recognises a single markup tag at the start of a text and splits it into kind, arguments and
 * length. mlParseTag finds the word in a table, scans the arguments the entry asks for and lets
 * argumentsAccepted apply the rules of the layout or the stripper. Arguments are not copied but
 * point into the text, which must outlive the tag. Their values are read later, by toInt and
 * mlColorFromArg.
 */
#include "gui/controls/mlTags.h"

#include "platform/platform.h"

namespace
{
char lower(char c)
{
   return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

/// The length of word when text starts with it in any letter case, else 0.
U32 matchWord(const char* text, const char* word)
{
   // Only the text is lowered, so word must be lower case. The text's terminator matches no
   // character of word, which stops the loop there.
   U32 i = 0;
   for (; word[i]; ++i)
      if (lower(text[i]) != word[i])
         return 0;
   return i;
}

// Fills arg even when it fails on an empty argument, because mlParseTag adds the length before it
// looks at the result.
bool scanArgument(const char* text, MLArg* arg)
{
   U32 length = 0;
   while (text[length] && text[length] != ':' && text[length] != '>' && text[length] != '\n')
      ++length;
   arg->text = text;
   arg->length = length;
   return length > 0;
}

struct WordKind
{
   const char* word;
   MLTagKind kind;
   U8 argCount; ///< arguments after the word, separated by ":" and closed by ">"
};

// In the order they are tried. No word is the start of another, so the first word
// that matches decides: when its arguments fail, the "<" is plain text.
const WordKind gWords[] = {
   {"br>", MLTagKind::Break, 0},
   {"font:", MLTagKind::Font, 2},
   {"tag:", MLTagKind::LineTag, 1},
   {"color:", MLTagKind::Color, 1},
   {"shadowcolor:", MLTagKind::ShadowColor, 1},
   {"linkcolor:", MLTagKind::LinkColor, 1},
   {"linkcolorhl:", MLTagKind::LinkColorHL, 1},
   {"shadow:", MLTagKind::Shadow, 2},
   {"bitmap:", MLTagKind::Bitmap, 1},
   {"bitmapk:", MLTagKind::BitmapBreak, 1},
   {"spush>", MLTagKind::StylePush, 0},
   {"spop>", MLTagKind::StylePop, 0},
   {"sbreak>", MLTagKind::SBreak, 0},
   {"just:left>", MLTagKind::JustLeft, 0},
   {"just:right>", MLTagKind::JustRight, 0},
   {"just:center>", MLTagKind::JustCenter, 0},
   {"a:", MLTagKind::Link, 1},
   {"/a>", MLTagKind::LinkEnd, 0},
   {"lmargin:", MLTagKind::LMargin, 1},
   {"lmargin%:", MLTagKind::LMarginPercent, 1},
   {"rmargin:", MLTagKind::RMargin, 1},
   {"rmargin%:", MLTagKind::RMarginPercent, 1},
   {"clip:", MLTagKind::Clip, 1},
   {"/clip>", MLTagKind::ClipEnd, 0},
   {"div:", MLTagKind::Div, 1},
   {"tab:", MLTagKind::Tab, 1},
};

// Eight digits, the last two being alpha, make a tag for the layout only; the stripper leaves such
// a tag as text.
bool colorLengthAccepted(U32 length, MLTagRules rules)
{
   return length == 6 || (length == 8 && rules == MLTagRules::Layout);
}

bool tabStopsAccepted(const MLArg& arg)
{
   // Every listed value must be non-empty: no leading, trailing or doubled comma.
   U32 run = 0;
   // In "50,,100" the second comma finds run at 0 and refuses the list; "50," is refused after the
   // loop for the same reason.
   for (U32 i = 0; i < arg.length; ++i)
   {
      if (arg.text[i] != ',')
         ++run;
      else if (run == 0)
         return false;
      else
         run = 0;
   }
   return run > 0;
}

bool argumentsAccepted(const MLTag& tag, MLTagRules rules)
{
   switch (tag.kind)
   {
   case MLTagKind::Font:
      // The stripper removes a font tag whatever its size says, while the layout takes sizes from
      // 1 to 64.
      if (rules == MLTagRules::Strip)
         return true;
      {
         const S32 size = tag.args[1].toInt();
         return size >= 1 && size <= 64;
      }
   case MLTagKind::Color:
   case MLTagKind::ShadowColor:
   case MLTagKind::LinkColor:
   case MLTagKind::LinkColorHL:
      return colorLengthAccepted(tag.args[0].length, rules);
   case MLTagKind::Tab:
      return rules == MLTagRules::Strip || tabStopsAccepted(tag.args[0]);
   default:
      return true;
   }
}

S32 colorDigit(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   const char l = lower(c);
   if (l >= 'a' && l <= 'z')
      return 10 + (l - 'a');
   return -1;
}

// "7f" gives 16 * 7 + 15 = 127. The cast keeps the low byte of the sum.
U8 colorPair(const char* pair)
{
   return U8(16 * colorDigit(pair[0]) + colorDigit(pair[1]));
}
} // namespace

S32 MLArg::toInt() const
{
   // The argument ends at a ":", ">" or newline, none of which continue a number.
   return Platform::atoi(text);
}

bool MLArg::startsWith(const char* prefix) const
{
   // The length is compared first, so that a match cannot run past the argument into the text
   // behind it.
   const U32 length = U32(Platform::strlen(prefix));
   return length <= this->length && matchWord(text, prefix) == length;
}

bool mlParseTag(const char* text, MLTagRules rules, MLTag* tag)
{
   if (text[0] != '<')
      return false;
   const char* word = text + 1;
   for (const WordKind& entry : gWords)
   {
      const U32 wordLength = matchWord(word, entry.word);
      if (wordLength == 0)
         continue;
      // Filled in locally, so the caller's tag stays untouched on failure. For a font tag with the
      // arguments "mono" and "14", the length is 14: bracket and word 6, face 4, colon 1, size 2,
      // closing bracket 1.
      MLTag parsed;
      parsed.kind = entry.kind;
      const char* at = word + wordLength;
      bool ok = true;
      for (U32 i = 0; i < entry.argCount && ok; ++i)
      {
         ok = scanArgument(at, &parsed.args[i]);
         at += parsed.args[i].length;
         // Between arguments a ":", after the last a ">".
         const char separator = i + 1 < entry.argCount ? ':' : '>';
         ok = ok && *at == separator;
         if (ok)
            ++at;
      }
      if (!ok || !argumentsAccepted(parsed, rules))
         return false;
      parsed.length = U32(at - text);
      *tag = parsed;
      return true;
   }
   return false;
}

ColorI mlColorFromArg(const MLArg& arg)
{
   // Reads six characters without a check: the parser has accepted only lengths of 6 or 8 for
   // colour tags. Without alpha digits the colour is opaque.
   ColorI color(colorPair(arg.text), colorPair(arg.text + 2), colorPair(arg.text + 4), 255);
   if (arg.length == 8)
      color.alpha = colorPair(arg.text + 6);
   return color;
}
