#pragma once
// The arguments of an engine function that reads them as numbers (ConsoleNumberFunction).
#include "console/knownNumber.h"
#include "platform/types.h"

/// An engine function's arguments, indexed as argv (1 is the first after the name), read
/// as numbers or as texts. Handed by the interpreter, an argument a script made of a
/// number is read as that number without its text being written and parsed; its text is
/// written when it is asked for. Every read gives what reading the text would.
class ConsoleArguments
{
public:
   /// Arguments given as texts.
   ConsoleArguments(S32 argc, const char** argv) : mArgc(argc), mArgv(argv) {}
   /// Arguments lying where the interpreter pushed them (see
   /// StringValueStack::numberArguments): argument i (from 1) is the text at
   /// texts + starts[i], made of numbers[i] as that tells; `name` is argument 0.
   ConsoleArguments(S32 argc, const char* name, char* texts, const U32* starts, KnownNumber* numbers)
      : mArgc(argc), mName(name), mTexts(texts), mStarts(starts), mNumbers(numbers)
   {
   }
   /// Arguments the interpreter hands without pushing them: argument i is the text at
   /// argv[i], or where numbers[i] is pending, room kept there for its text (argv[0], the
   /// name, is not pending).
   ConsoleArguments(S32 argc, const char** argv, KnownNumber* numbers) : mArgc(argc), mArgv(argv), mNumbers(numbers)
   {
   }

   /// As argc: the function name counts.
   S32 count() const { return mArgc; }

   /// Argument i as scriptAtof reads its text; inline for a number the script made, what
   /// most arguments of a function reading numbers are.
   F64 getFloat(S32 i) const
   {
      if (mNumbers)
      {
         const KnownNumber& number = mNumbers[i];
         if (number.pending && number.terminated)
         {
            if (number.known)
               return F64(number.value);
            if (number.isFloat)
               return number.floatValue;
         }
      }
      return readFloat(i);
   }
   /// Argument i as scriptAtoi reads its text.
   S32 getInt(S32 i) const
   {
      return mNumbers && mNumbers[i].known && mNumbers[i].pending && mNumbers[i].terminated ? mNumbers[i].value
                                                                                            : readInt(i);
   }
   /// Argument i's text.
   const char* getText(S32 i) const;

private:
   /// getFloat and getInt of an argument read from its text.
   F64 readFloat(S32 i) const;
   S32 readInt(S32 i) const;

   S32 mArgc;
   const char** mArgv = nullptr; ///< null for arguments where the interpreter pushed them
   const char* mName = nullptr;
   char* mTexts = nullptr;
   const U32* mStarts = nullptr;
   /// Of arguments where the interpreter pushed them: what each was made of (a number whose
   /// text is not written yet, see KnownNumber::pending); null for texts.
   KnownNumber* mNumbers = nullptr;
};
