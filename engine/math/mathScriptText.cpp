// Math values as script text.
#include "math/mathScriptText.h"

#include "console/console.h"
#include "platform/scriptConversions.h"
#include "platform/platform.h"

namespace
{
// Converts numbers between script text and S32 or F32 arrays for the math console types. Each
// direction has one template loop, and the parseNumber and formatNumber overloads pick the
// conversion by element type. For such built-in types, overloads are found only when declared
// above the template, so they must stay first.
bool parseNumber(const char* text, S32* out, const char** end)
{
   return scriptParseS32(text, out, end);
}

bool parseNumber(const char* text, F32* out, const char** end)
{
   F64 value;
   if (!scriptParseF64(text, &value, end))
      return false;
   *out = F32(value);
   return true;
}

// Each success moves text past the word it read, so "1 2 x" with count 3 stores 1 and 2 and
// returns 2.
template <class Number>
U32 scanNumbers(const char* text, Number* out, U32 count)
{
   U32 read = 0;
   while (read < count && parseNumber(text, &out[read], &text))
      read++;
   return read;
}

S32 formatNumber(char* buffer, U32 size, S32 value)
{
   return Platform::sprintf(buffer, size, "%d", value);
}

S32 formatNumber(char* buffer, U32 size, F32 value)
{
   return Platform::sprintf(buffer, size, "%g", value);
}

template <class Number>
const char* formatNumbers(const Number* values, U32 count)
{
   char* text = Con::getReturnBuffer(MathText::ResultSize);
   text[0] = 0;
   U32 used = 0;
   // Entering with used at most 254 leaves room for the blank and at least one byte for
   // formatNumber.
   for (U32 i = 0; i < count && used + 1 < MathText::ResultSize; i++)
   {
      if (i > 0)
         text[used++] = ' ';
      used += U32(formatNumber(text + used, MathText::ResultSize - used, values[i]));
   }
   text[used] = 0;
   return text;
}
} // namespace

namespace MathText
{
U32 scan(const char* text, S32* out, U32 count)
{
   return scanNumbers(text, out, count);
}

U32 scan(const char* text, F32* out, U32 count)
{
   return scanNumbers(text, out, count);
}

void fromText(const char* text, S32& out)
{
   out = scriptAtoi(text);
}

// Parses as F64 first, then narrows.
void fromText(const char* text, F32& out)
{
   out = F32(scriptAtof(text));
}

const char* format(const S32* values, U32 count)
{
   return formatNumbers(values, count);
}

const char* format(const F32* values, U32 count)
{
   return formatNumbers(values, count);
}
} // namespace MathText
