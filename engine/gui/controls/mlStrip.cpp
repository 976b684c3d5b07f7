#include "gui/controls/mlStrip.h"

#include "core/unicode.h"
#include "gui/controls/mlTags.h"

namespace
{
bool strippedTag(const char* text, U32* length)
{
   MLTag tag;
   if (!mlParseTag(text, MLTagRules::Strip, &tag))
      return false;
   switch (tag.kind)
   {
   case MLTagKind::Break:
   case MLTagKind::ShadowColor:
   case MLTagKind::LinkColor:
   case MLTagKind::LinkColorHL:
   case MLTagKind::Shadow:
   case MLTagKind::BitmapBreak:
      return false;
   default:
      *length = tag.length;
      return true;
   }
}
} // namespace

U32 stripMLControlChars(const char* text, char* out, U32 size)
{
   if (size == 0)
      return 0;
   if (!text)
   {
      out[0] = 0;
      return 0;
   }
   // One byte beyond the room is collected into the terminator's place, so that the
   // final cut can tell whether it falls inside a character.
   U32 written = 0;
   while (*text && written < size)
   {
      U32 tagLength = 0;
      if (U8(*text) < 32)
         ++text;
      else if (*text == '<' && strippedTag(text, &tagLength))
         text += tagLength;
      else
         out[written++] = *text++;
   }
   if (written == size)
      written = utf8CutLength(out, size - 1);
   out[written] = 0;
   return written;
}
