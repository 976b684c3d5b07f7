/*
 * Builds script text in a string and writes it to a stream, and answers two questions about a
 * class's field list. Formatted and escaped pieces are appended to the same string, so the order
 * of calls is the order of the output. Writing sends the collected bytes without adding a line end
 * or clearing them.
 */
#include "console/simScriptText.h"

#include "console/consoleObject.h"
#include "core/stream.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Until the script scanner's own escape writer is available to the engine, the
// object writer escapes with the same rules here.
void appendScriptEscapes(std::string& out, const char* text)
{
   static const char hexDigits[] = "0123456789ABCDEF";
   // Read as unsigned so that bytes from 128 up fail the c < 32 test and are copied unchanged.
   for (const unsigned char* walk = reinterpret_cast<const unsigned char*>(text); *walk; walk++)
   {
      const unsigned char c = *walk;
      switch (c)
      {
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '"':
      case '\'':
      case '\\':
         out += '\\';
         out += char(c);
         continue;
      case 15: out += "\\cr"; continue;
      case 16: out += "\\cp"; continue;
      case 17: out += "\\co"; continue;
      default: break;
      }
      // Bytes 1-7, 11, 12 and 14 become \c0 to \c9, stepping over tab, line feed and return,
      // handled above. Byte 3 gives \c2, while 8 falls through to \x08.
      if (c >= 1 && c <= 7)
         (out += "\\c") += char('0' + c - 1);
      else if (c == 11 || c == 12)
         (out += "\\c") += char('7' + c - 11);
      else if (c == 14)
         out += "\\c9";
      else if (c < 32)
      {
         out += "\\x";
         out += hexDigits[c >> 4];
         out += hexDigits[c & 15];
      }
      else
         out += char(c);
   }
}
} // namespace

void ScriptTextLine::appendFormat(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   va_list measure;
   // Measuring uses up an argument list, so it runs on a copy and leaves args for the real
   // formatting.
   va_copy(measure, args);
   const int length = std::vsnprintf(nullptr, 0, format, measure);
   va_end(measure);
   if (length > 0)
   {
      const size_t start = mText.size();
      // The extra character gives vsnprintf room for its terminating zero, which the second resize
      // drops again.
      mText.resize(start + size_t(length) + 1);
      std::vsnprintf(&mText[start], size_t(length) + 1, format, args);
      mText.resize(start + size_t(length));
   }
   va_end(args);
}

void ScriptTextLine::appendEscaped(const char* text) { appendScriptEscapes(mText, text); }

bool ScriptTextLine::writeTo(Stream& stream) const { return stream.write(U32(mText.size()), mText.data()); }

bool isRegisteredFieldName(const AbstractClassRep* rep, const char* internedName)
{
   // Compares addresses, not characters: equal text stored elsewhere does not match, so the name
   // must be interned.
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
