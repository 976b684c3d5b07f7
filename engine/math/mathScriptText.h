#pragma once
// Math values as script text: blank-separated numbers read the way scripts
// expect (decimal only, saturating integers) and written as "%d" or "%g".
#include "platform/types.h"

namespace MathText
{
enum : U32
{
   /// Size of the return buffer every math text is written into.
   ResultSize = 256,
};

/// Reads up to `count` numbers from `text` into `out`, stopping at the first
/// word that is not a number; components not read keep their values. Returns
/// how many were read.
U32 scan(const char* text, S32* out, U32 count);
U32 scan(const char* text, F32* out, U32 count);

/// One script argument as a number (0 when it is not one).
void fromText(const char* text, S32& out);
void fromText(const char* text, F32& out);

/// The values as "%d" or "%g" words separated by blanks, in a fresh return buffer.
const char* format(const S32* values, U32 count);
const char* format(const F32* values, U32 count);
}
