#pragma once
// Building the object script text that SimObject::write produces: one line at a
// time in a growable buffer, so no field value is ever cut.
#include "console/consoleObject.h"
#include "platform/types.h"

#include <algorithm>
#include <string>

class Stream;

class ScriptTextLine
{
public:
   void clear() { mText.clear(); }
   /// Deepest indentation, in tab stops: deeper lines keep it, so the text of a deep tree
   /// grows with its size rather than with the square of its depth.
   static constexpr U32 MaxIndentTabStops = 40;

   /// Three spaces per tab stop.
   void indent(U32 tabStop) { mText.append(size_t(std::min(tabStop, MaxIndentTabStops)) * 3, ' '); }
   void append(const char* text) { mText.append(text); }
   void appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
   /// The text with the escapes the script scanner reads back unchanged.
   void appendEscaped(const char* text);
   /// An object's name as script reads it back, and nothing more: bare when it is a
   /// plain word, otherwise quoted and escaped.
   void appendName(const char* name);
   /// A dynamic field's name as the left side of an assignment in an object block: bare
   /// when it is a plain word, otherwise a start that is neither reserved nor a field of
   /// rep, then the rest as an index (`f["rest"]`), which the reader joins back into the
   /// name. False, with nothing appended, when the name has no such form.
   bool appendFieldName(const char* name, const AbstractClassRep* rep);
   /// A global variable's name as the left side of an assignment: the variable token it
   /// starts with, then the rest (if any) as an index. False, with nothing appended, when
   /// it starts with no variable token.
   bool appendVariableName(const char* name);
   const char* c_str() const { return mText.c_str(); }
   U32 length() const { return U32(mText.size()); }
   bool writeTo(Stream& stream) const;

private:
   /// The first prefixLength bytes of name, then the rest as a quoted index.
   void appendIndexed(const char* name, U32 prefixLength);

   std::string mText;
};

/// Group markers and deprecated fields: registered, but hold no value.
bool isFieldMarker(const AbstractClassRep::Field& field);

/// True when name (interned) is the name of one of the class's registered fields,
/// group markers included.
bool isRegisteredFieldName(const AbstractClassRep* rep, const char* internedName);
