// Reading an engine function's arguments as numbers (see consoleArguments.h).
#include "console/consoleArguments.h"

#include "console/script/stringStack.h"
#include "platform/scriptConversions.h"

F64 ConsoleArguments::getFloat(S32 i) const
{
   if (mNumbers)
   {
      const KnownNumber& number = mNumbers[i];
      if (number.known)
         return F64(number.value);
      if (number.pending && number.isFloat)
         return number.floatValue;
   }
   return scriptAtof(getText(i));
}

S32 ConsoleArguments::getInt(S32 i) const
{
   if (mNumbers && mNumbers[i].known)
      return mNumbers[i].value;
   return scriptAtoi(getText(i));
}

const char* ConsoleArguments::getText(S32 i) const
{
   if (mNumbers)
      StringValueStack::writeNumberText(mArgv[i], mNumbers[i]);
   return mArgv[i];
}
