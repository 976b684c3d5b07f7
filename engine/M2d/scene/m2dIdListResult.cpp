/*
 * Joins ids into one text and copies it to the console's return buffer, stopping at the first id
 * that would pass the length limit.
 */
#include "M2d/scene/m2dIdListResult.h"

#include "console/console.h"
#include "console/script/stringStack.h"
#include "platform/scriptConversions.h"

#include <string>

namespace
{
constexpr U32 MaxResultLength = 4095;
} // namespace

const char* m2dIdListResult(const Vector<U32>& ids, const char* tooManyWarning)
{
   std::string text;
   for (U32 id : ids)
   {
      char digits[16];
      const U32 length = scriptFormatS32(digits, S32(id));
      // The 1 is the blank: after 4090 characters a four-digit id still fits, a five-digit one
      // does not.
      if (text.size() + length + 1 > MaxResultLength)
      {
         Con::warnf("%s", tooManyWarning);
         break;
      }
      text.append(digits, length);
      text += ' ';
   }
   return Con::copyToReturnBuffer(text.c_str(), U32(text.size()));
}
