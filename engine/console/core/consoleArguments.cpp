// Reading an engine function's arguments as numbers (see consoleArguments.h).
#include "console/consoleArguments.h"

#include "console/script/stringStack.h"
#include "platform/scriptConversions.h"

// Both number readers parse the text that getText finds, either in the argument vector or, without
// one, in the packed texts, where index 0 is the function's name.
F64 ConsoleArguments::readFloat(S32 i) const
{
   return scriptAtof(getText(i));
}

S32 ConsoleArguments::readInt(S32 i) const
{
   return scriptAtoi(getText(i));
}

const char* ConsoleArguments::getText(S32 i) const
{
   if (!mArgv && i == 0)
      return mName;
   char* text = mArgv ? const_cast<char*>(mArgv[i]) : mTexts + mStarts[i];
   if (mNumbers)
      StringValueStack::writeNumberText(text, mNumbers[i]);
   return text;
}
