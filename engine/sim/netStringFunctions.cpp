// Script functions of tagged strings.
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platform.h"
#include "sim/netStringTable.h"

#include <cstring>

namespace
{
/// The id of a tag given by script: the number after the marker, or the number itself.
U32 idOfTagArgument(const char* text)
{
   // With the marker, "\x01" followed by 12 gives 12; a plain "12" gives 12 too. Text without a
   // positive number gives 0, which no entry uses.
   if (text[0] == NetStringTable::TagMarker)
      return NetStringTable::idAfterFirstCharacter(text);
   const S32 id = Platform::atoi(text);
   return id > 0 ? U32(id) : 0;
}

// An unknown id or a missing table yields an empty text, so callers never handle null.
const char* textOfTagArgument(const char* text)
{
   const char* found = gNetStringTable ? gNetStringTable->lookupString(idOfTagArgument(text)) : nullptr;
   return found ? found : "";
}

// Counts the terminating zero, so at most 511 characters of text fit.
constexpr U32 BuiltTextSize = 512;
} // namespace

ConsoleFunctionGroupBegin(Net, "Functions for use with the network; tagged strings and remote commands.");

ConsoleFunction(addTaggedString, const char*, 2, 2, "(string str)")
{
   if (!gNetStringTable)
      return "";
   // The tag given back holds exactly one script reference.
   const U32 id = gNetStringTable->addString(argv[1]);
   // The script reference must come before the network one is dropped: with both counts at zero a
   // new text would be released and its id handed out again.
   gNetStringTable->incStringRefScript(id);
   char* tag = Con::getReturnBuffer(16);
   Platform::sprintf(tag, 16, "%c%u", NetStringTable::TagMarker, id);
   gNetStringTable->removeString(id);
   return tag;
}

ConsoleFunction(removeTaggedString, void, 2, 2, "(int tag)")
{
   // The first character is skipped unseen, so a plain "12" would name id 2 here, unlike in
   // getTaggedString.
   if (gNetStringTable)
      gNetStringTable->removeString(NetStringTable::idAfterFirstCharacter(argv[1]), true);
}

ConsoleFunction(getTaggedString, const char*, 2, 2, "(int tag)")
{
   return textOfTagArgument(argv[1]);
}

ConsoleFunction(buildTaggedString, const char*, 2, 11, "(string format, ...)")
{
   const char* format = textOfTagArgument(argv[1]);
   char* result = Con::getReturnBuffer(BuiltTextSize);
   U32 length = 0;
   for (const char* walk = format; *walk && length + 1 < BuiltTextSize; walk++)
   {
      // Only one digit is read, so %10 is %1 followed by a 0. A percent sign without a digit from
      // 1 to 9 is copied as it stands.
      if (walk[0] == '%' && walk[1] >= '1' && walk[1] <= '9')
      {
         // A missing argument, or one that no longer fits, ends the text.
         const S32 slot = 2 + (walk[1] - '1');
         // argv[0] is the function and argv[1] the format, so %1 is argv[2]; %3 is slot 4 and
         // needs argc of at least 5.
         if (slot >= argc)
            break;
         const U32 argumentLength = U32(std::strlen(argv[slot]));
         // An argument goes in whole or not at all; the 1 keeps room for the terminating zero.
         if (length + argumentLength + 1 > BuiltTextSize)
            break;
         std::memcpy(result + length, argv[slot], argumentLength);
         length += argumentLength;
         walk++;
         continue;
      }
      result[length++] = *walk;
   }
   result[length] = 0;
   return result;
}

ConsoleFunctionGroupEnd(Net);
