// Script functions for strings, word/field/record lists and tagged strings.
#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleArguments.h"
#include "console/consoleObject.h"
#include "platform/scriptConversions.h"
#include "console/script/stringStack.h"
#include "console/core/stringUnit.h"

#include <cstring>

namespace
{
bool isTrimmed(char c)
{
   return c == ' ' || c == '\t' || c == '\n';
}

const char* trimRight(const char* text)
{
   // Finds the new length first and copies just that part, leaving the argument untouched. A text
   // made up of blanks alone gives an empty copy.
   U32 len = U32(std::strlen(text));
   while (len > 0 && isTrimmed(text[len - 1]))
      len--;
   return Con::copyToReturnBuffer(text, len);
}

const char* trimLeft(const char* text)
{
   // The terminator is not a trimmed character, so the loop ends there at the latest. The result
   // points into the argument rather than to a copy.
   while (isTrimmed(*text))
      text++;
   return text;
}

/// A script index: negative texts name no unit.
bool unitIndex(const char* text, U32* index)
{
   S32 value = scriptAtoi(text);
   // On false the index stays unwritten, so callers must test the result before using it.
   if (value < 0)
      return false;
   *index = U32(value);
   return true;
}

/// Stores a value in the running script function's local variable of that name,
/// or in the global one when no script function runs.
void setScopedVariable(const char* name, const char* value)
{
   // A frame without a scopeName does not count as a running function, so its value goes to the
   // global variable.
   if (gEvalState.stack.size() > 0 && gEvalState.stack.last()->scopeName)
      Con::setLocalVariable(name, value);
   else
      Con::setVariable(name, value);
}

/// getWords and its kin: units `index` to `endIndex` (argument 3, the last unit where
/// not given) of the text.
ConsoleText getUnitsFromArgs(const ConsoleArguments& args, const char* delims)
{
   const S32 first = args.getInt(2);
   // Without a third argument the end index is simply set very high, which relies on getUnits
   // stopping at the last unit.
   const S32 last = args.count() > 3 ? args.getInt(3) : 1000000;
   if (first < 0 || last < 0)
      return ConsoleText{"", 0};
   return StringUnit::getUnits(args.getText(1), U32(first), U32(last), delims);
}

/// getWord and its kin: unit `index` (argument 2) of the text; none for a negative index.
ConsoleText getUnitFromArgs(const ConsoleArguments& args, const char* delims)
{
   const S32 index = args.getInt(2);
   return index >= 0 ? StringUnit::getUnit(args.getText(1), U32(index), delims) : ConsoleText{"", 0};
}

const char* setUnitFromArgs(const char** argv, const char* delims)
{
   U32 index;
   // A negative index hands the text back unchanged, where the getters above return an empty text.
   return unitIndex(argv[2], &index) ? StringUnit::setUnit(argv[1], index, argv[3], delims) : argv[1];
}

const char* removeUnitFromArgs(const char** argv, const char* delims)
{
   U32 index;
   return unitIndex(argv[2], &index) ? StringUnit::removeUnit(argv[1], index, delims) : argv[1];
}
}

ConsoleFunctionGroupBegin(StringFunctions, "General string manipulation functions.");

ConsoleFunction(sprintf, const char*, 2, 0, "sprintf(text [, ... ])")
{
   // One byte for the terminator plus the lengths of the format and all arguments, which is enough
   // as long as each argument is used once. With the format "%1%1%1%1" and a ten-character
   // argument, size is 8 + 10 + 1 = 19, so the 40 characters wanted are cut to 18.
   U32 size = 1;
   for (S32 i = 1; i < argc; i++)
      size += U32(std::strlen(argv[i]));
   char* out = Con::getReturnBuffer(size);
   // The result never passes the buffer: arguments used twice are cut.
   U32 at = 0;
   auto put = [&](const char* text, U32 len) {
      // at never exceeds size - 1, so this unsigned subtraction cannot wrap and the last byte
      // stays free for the terminator.
      if (len > size - 1 - at)
         len = size - 1 - at;
      std::memmove(out + at, text, len);
      at += len;
   };
   for (const char* p = argv[1]; *p; p++)
   {
      if (*p != '%')
      {
         put(p, 1);
         continue;
      }
      p++;
      // A lone '%' at the end of the format is dropped; stepping on would run past the terminator.
      if (*p == 0)
         break;
      if (*p >= '1' && *p <= '9')
      {
         // "%1" means argv[2], because argv[0] is not an argument and argv[1] is the format. A
         // single digit is read, so "%12" is argument 1 followed by "2". A number without an
         // argument adds nothing, and "%%" takes the other branch and gives "%".
         S32 arg = *p - '0' + 1;
         if (arg < argc)
            put(argv[arg], U32(std::strlen(argv[arg])));
      }
      else
         put(p, 1);
   }
   out[at] = 0;
   return out;
}

ConsoleFunction(strcmp, S32, 3, 3, "(string one, string two)Case sensitive string compare.")
{
   // The standard promises only the sign of this result, so it is reduced to -1, 0 or 1 for
   // scripts.
   S32 result = std::strcmp(argv[1], argv[2]);
   return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

ConsoleFunction(stricmp, S32, 3, 3, "(string one, string two)Case insensitive string compare.")
{
   return Platform::stricmp(argv[1], argv[2]);
}

ConsoleFunction(strlen, S32, 2, 2, "(string str)Calculate the length of a string in characters.")
{
   return S32(std::strlen(argv[1]));
}

ConsoleFunction(strstr, S32, 3, 3, "(string one, string two) Returns the start of the sub string two in one or -1 if not found.")
{
   // An empty second string is found at position 0.
   const char* found = std::strstr(argv[1], argv[2]);
   return found ? S32(found - argv[1]) : -1;
}

ConsoleFunction(strpos, S32, 3, 4, "(string hay, string needle, int offset=0) Find needle in hay, starting offset bytes in.")
{
   S32 offset = argc == 4 ? scriptAtoi(argv[3]) : 0;
   if (offset < 0)
      return -1;
   S32 hayLen = S32(std::strlen(argv[1]));
   S32 needleLen = S32(std::strlen(argv[2]));
   // The result counts from the start of hay, not from offset: searching "abcabc" for "c" from
   // offset 3 returns 5.
   for (S32 i = offset; i + needleLen <= hayLen; i++)
      if (std::strncmp(argv[1] + i, argv[2], needleLen) == 0)
         return i;
   return -1;
}

ConsoleFunction(ltrim, const char*, 2, 2, "(string value)")
{
   return trimLeft(argv[1]);
}

ConsoleFunction(rtrim, const char*, 2, 2, "(string value)")
{
   return trimRight(argv[1]);
}

ConsoleFunction(trim, const char*, 2, 2, "(string)")
{
   return trimRight(trimLeft(argv[1]));
}

ConsoleFunction(stripChars, const char*, 3, 3, "(string value, string chars) Remove all the characters in chars from value.")
{
   // Stripping can only shorten the text, so its full length plus the terminator is always enough.
   char* out = Con::getReturnBuffer(U32(std::strlen(argv[1])) + 1);
   char* w = out;
   for (const char* p = argv[1]; *p; p++)
      if (!std::strchr(argv[2], *p))
         *w++ = *p;
   *w = 0;
   return out;
}

ConsoleFunction(strlwr, const char*, 2, 2, "(string) Convert string to lower case.")
{
   U32 len = U32(std::strlen(argv[1]));
   char* out = Con::copyToReturnBuffer(argv[1], len);
   // Only the ASCII letters A to Z change, whatever the locale; other bytes pass through. The work
   // is done on the copy, never on the argument.
   for (U32 i = 0; i < len; i++)
      if (out[i] >= 'A' && out[i] <= 'Z')
         out[i] += 'a' - 'A';
   return out;
}

ConsoleFunction(strupr, const char*, 2, 2, "(string) Convert string to upper case.")
{
   U32 len = U32(std::strlen(argv[1]));
   char* out = Con::copyToReturnBuffer(argv[1], len);
   for (U32 i = 0; i < len; i++)
      if (out[i] >= 'a' && out[i] <= 'z')
         out[i] -= 'a' - 'A';
   return out;
}

ConsoleFunction(strchr, const char*, 3, 3, "(string,char)")
{
   // Only the first character of the second argument counts, and the result runs from the match to
   // the end of the text. An empty second argument matches the terminator and so gives an empty
   // text.
   const char* found = std::strchr(argv[1], argv[2][0]);
   return found ? found : "";
}

ConsoleFunction(strreplace, const char*, 4, 4, "(string source, string from, string to)")
{
   const char* source = argv[1];
   const char* from = argv[2];
   const char* to = argv[3];
   U32 fromLen = U32(std::strlen(from));
   // An empty search text would match at every position without moving forward, and the counting
   // loop below would never end.
   if (fromLen == 0)
      return source;
   U32 toLen = U32(std::strlen(to));
   U32 count = 0;
   for (const char* p = std::strstr(source, from); p; p = std::strstr(p + fromLen, from))
      count++;
   // Both passes find the same matches, left to right without overlap, so the size is exact.
   // Replacing "X" by "--" in "aXbX" gives 4 - 2 + 4 + 1 = 7 bytes for "a--b--" and its
   // terminator. Inserted text is not searched again.
   U32 size = U32(std::strlen(source)) - count * fromLen + count * toLen + 1;
   char* out = Con::getReturnBuffer(size);
   char* w = out;
   const char* p = source;
   for (const char* hit = std::strstr(p, from); hit; hit = std::strstr(p, from))
   {
      std::memmove(w, p, hit - p);
      w += hit - p;
      std::memmove(w, to, toLen);
      w += toLen;
      p = hit + fromLen;
   }
   // The extra byte carries the terminator over with the tail.
   std::memmove(w, p, std::strlen(p) + 1);
   return out;
}

ConsoleNumberFunction(getSubStr, ConsoleText, 4, 4,
                      "getSubStr(string str, int start, int numChars) Returns the substring of str, starting at "
                      "start, and continuing to either the end of the string, or numChars characters, whichever "
                      "comes first.")
{
   const S32 start = args.getInt(2);
   const S32 count = args.getInt(3);
   if (start < 0 || count < 0)
   {
      Con::errorf(ConsoleLogEntry::Script,
                  "getSubStr(...): error, starting position and desired length must be >= 0: (%d, %d)", start, count);
      return ConsoleText{"", 0};
   }
   const char* text = args.getText(1);
   const U32 len = U32(std::strlen(text));
   // Besides answering a start beyond the text, this keeps the subtraction below from wrapping.
   if (U32(start) >= len)
      return ConsoleText{"", 0};
   U32 take = U32(count);
   // Compares with what is left instead of adding start and count, which could overflow. For
   // "hello", start 3 and count 10, two characters remain, so the result is "lo".
   if (take > len - U32(start))
      take = len - U32(start);
   return Con::copyToReturnText(text + start, take);
}

ConsoleFunction(stripTrailingSpaces, const char*, 2, 2, "stripTrailingSpaces( string )")
{
   U32 len = U32(std::strlen(argv[1]));
   // Takes off underscores as well as blanks, but not tabs or newlines, unlike rtrim: "ab_ _"
   // becomes "ab".
   while (len > 0 && (argv[1][len - 1] == ' ' || argv[1][len - 1] == '_'))
      len--;
   return Con::copyToReturnBuffer(argv[1], len);
}

ConsoleFunctionGroupEnd(StringFunctions);

ConsoleFunctionGroupBegin(FieldManipulators, "Functions to manipulate data returned in the form of \"x y z\".");

ConsoleNumberFunction(getWord, ConsoleText, 3, 3, "(string text, int index)")
{
   // The word, field and record functions share the same helpers and differ only in the delimiter
   // set they pass, so a change to a helper reaches all three families.
   return getUnitFromArgs(args, StringUnit::WordDelims);
}

ConsoleNumberFunction(getWords, ConsoleText, 3, 4, "(string text, int index, int endIndex=INF)")
{
   return getUnitsFromArgs(args, StringUnit::WordDelims);
}

ConsoleFunction(setWord, const char*, 4, 4, "newText = setWord(text, index, replace)")
{
   return setUnitFromArgs(argv, StringUnit::WordDelims);
}

ConsoleFunction(removeWord, const char*, 3, 3, "newText = removeWord(text, index)")
{
   return removeUnitFromArgs(argv, StringUnit::WordDelims);
}

ConsoleFunction(getWordCount, S32, 2, 2, "getWordCount(text)")
{
   return S32(StringUnit::getUnitCount(argv[1], StringUnit::WordDelims));
}

ConsoleNumberFunction(getField, ConsoleText, 3, 3, "getField(text, index)")
{
   return getUnitFromArgs(args, StringUnit::FieldDelims);
}

ConsoleNumberFunction(getFields, ConsoleText, 3, 4, "getFields(text, index [,endIndex])")
{
   return getUnitsFromArgs(args, StringUnit::FieldDelims);
}

ConsoleFunction(setField, const char*, 4, 4, "newText = setField(text, index, replace)")
{
   return setUnitFromArgs(argv, StringUnit::FieldDelims);
}

ConsoleFunction(removeField, const char*, 3, 3, "newText = removeField(text, index)")
{
   return removeUnitFromArgs(argv, StringUnit::FieldDelims);
}

ConsoleFunction(getFieldCount, S32, 2, 2, "getFieldCount(text)")
{
   return S32(StringUnit::getUnitCount(argv[1], StringUnit::FieldDelims));
}

ConsoleNumberFunction(getRecord, ConsoleText, 3, 3, "getRecord(text, index)")
{
   return getUnitFromArgs(args, StringUnit::RecordDelims);
}

ConsoleNumberFunction(getRecords, ConsoleText, 3, 4, "getRecords(text, index [,endIndex])")
{
   return getUnitsFromArgs(args, StringUnit::RecordDelims);
}

ConsoleFunction(setRecord, const char*, 4, 4, "newText = setRecord(text, index, replace)")
{
   return setUnitFromArgs(argv, StringUnit::RecordDelims);
}

ConsoleFunction(removeRecord, const char*, 3, 3, "newText = removeRecord(text, index)")
{
   return removeUnitFromArgs(argv, StringUnit::RecordDelims);
}

ConsoleFunction(getRecordCount, S32, 2, 2, "getRecordCount(text)")
{
   return S32(StringUnit::getUnitCount(argv[1], StringUnit::RecordDelims));
}

ConsoleFunction(firstWord, const char*, 2, 2, "firstWord(text)")
{
   // Splits at the first blank only and does not use WordDelims. A text that starts with a blank
   // therefore has an empty first word.
   const char* blank = std::strchr(argv[1], ' ');
   if (!blank)
      return argv[1];
   return Con::copyToReturnBuffer(argv[1], U32(blank - argv[1]));
}

ConsoleFunction(restWords, const char*, 2, 2, "restWords(text)")
{
   const char* blank = std::strchr(argv[1], ' ');
   // Just one blank is skipped, so further blanks stay at the front of the result. The pointer
   // leads into the argument; nothing is copied.
   return blank ? blank + 1 : "";
}

ConsoleFunction(NextToken, const char*, 4, 4, "nextToken(str,token,delim)")
{
   const char* delims = argv[3];
   // Leading delimiters are skipped, so empty tokens are never reported. For ";;a;b" with ";" the
   // token is "a" and the returned rest is "b".
   const char* p = argv[1] + std::strspn(argv[1], delims);
   U32 tokenLen = delims[0] ? U32(std::strcspn(p, delims)) : U32(std::strlen(p));
   // The token is stored from a copy: the argument may be constant text.
   char* token = Con::copyToReturnBuffer(p, tokenLen);
   setScopedVariable(argv[2], token);
   // Without delimiters the whole text was the token, so nothing is left to return.
   if (!delims[0])
      return "";
   const char* rest = p + tokenLen;
   // Skipping the delimiters after the token lets a script loop until the rest is empty: "a;"
   // leaves "", not ";".
   rest += std::strspn(rest, delims);
   return rest;
}

ConsoleFunctionGroupEnd(FieldManipulators);

ConsoleFunctionGroupBegin(TaggedStrings, "Functions dealing with tagging/detagging strings.");

ConsoleFunction(detag, const char*, 2, 2, "detag(textTagString)")
{
   // A tagged text is the byte 1, the id, a blank and then the text proper. Byte 1, "5 Hello"
   // gives "Hello" here and "5" in getTag; a text without the leading byte is returned as it is by
   // both.
   if (argv[1][0] != 1)
      return argv[1];
   const char* blank = std::strchr(argv[1], ' ');
   return blank ? blank + 1 : "";
}

ConsoleFunction(getTag, const char*, 2, 2, "getTag(textTagString)")
{
   if (argv[1][0] != 1)
      return argv[1];
   const char* tag = argv[1] + 1;
   // strcspn stops at the terminator when there is no blank, so a bare tag still gives its id.
   return Con::copyToReturnBuffer(tag, U32(std::strcspn(tag, " ")));
}

ConsoleFunctionGroupEnd(TaggedStrings);
