/*
 * Each append extends the one string, mText, so call order is output order. Formatted and escaped
 * text is written into space reserved past the end, then trimmed so that mText ends at the last
 * real character. Names that are not plain words are quoted whole or split into a start and a
 * quoted index, both escaped by appendEscaped. writeTo leaves the text in place, so a reused line
 * needs clear() first.
 */
#include "console/objects/simScriptText.h"

#include "console/consoleObject.h"
#include "console/script/lexer.h"
#include "core/stream.h"
#include "core/stringTable.h"

#include <cstdarg>
#include <cstdio>

void ScriptTextLine::appendFormat(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   // vsnprintf uses up the list it is given, so measuring takes a copy and args stays fresh for
   // the real write.
   va_list measure;
   va_copy(measure, args);
   const int length = std::vsnprintf(nullptr, 0, format, measure);
   va_end(measure);
   if (length > 0)
   {
      const size_t start = mText.size();
      // One byte extra for vsnprintf's terminator, cut again below: "ab" plus "42" grows to 5,
      // then shrinks to 4.
      mText.resize(start + size_t(length) + 1);
      std::vsnprintf(&mText[start], size_t(length) + 1, format, args);
      mText.resize(start + size_t(length));
   }
   va_end(args);
}

void ScriptTextLine::appendEscaped(const char* text)
{
   // Every source byte becomes at most four bytes of escape.
   const size_t start = mText.size();
   mText.resize(start + std::char_traits<char>::length(text) * 4 + 1);
   char* end = expandEscapeString(&mText[start], text);
   mText.resize(size_t(end - mText.data()));
}

void ScriptTextLine::appendName(const char* name)
{
   if (isPlainScriptWord(name))
   {
      append(name);
      return;
   }
   append("\"");
   appendEscaped(name);
   append("\"");
}

void ScriptTextLine::appendIndexed(const char* name, U32 prefixLength)
{
   mText.append(name, prefixLength);
   // A prefix that covers the whole name needs no index.
   if (!name[prefixLength])
      return;
   append("[\"");
   appendEscaped(name + prefixLength);
   append("\"]");
}

bool ScriptTextLine::appendFieldName(const char* name, const AbstractClassRep* rep)
{
   if (isPlainScriptWord(name))
   {
      append(name);
      return true;
   }
   // The reader sets a registered field when the start names one, so the start must not.
   for (U32 length = identifierLength(name); length > 0; length--)
   {
      // Interning the start lets isRegisteredFieldName compare pointers. If `my` is taken, "my
      // field" is tried as `m["y field"]`.
      if (isReservedWord(name, length) || (rep && isRegisteredFieldName(rep, StringTable->insertn(name, S32(length)))))
         continue;
      appendIndexed(name, length);
      return true;
   }
   return false;
}

bool ScriptTextLine::appendVariableName(const char* name)
{
   const U32 length = variableTokenLength(name);
   if (length == 0)
      return false;
   appendIndexed(name, length);
   return true;
}

bool ScriptTextLine::writeTo(Stream& stream) const { return stream.write(U32(mText.size()), mText.data()); }

bool isRegisteredFieldName(const AbstractClassRep* rep, const char* internedName)
{
   for (const AbstractClassRep::Field& field : rep->getFieldList())
      if (field.pFieldname == internedName)
         return true;
   return false;
}

bool isFieldMarker(const AbstractClassRep::Field& field)
{
   return field.type == AbstractClassRep::DeprecatedFieldType || field.type == AbstractClassRep::EndGroupFieldType ||
          field.type == AbstractClassRep::StartGroupFieldType;
}
