#pragma once
// Building the object script text that SimObject::write produces: one line at a
// time in a growable buffer, so no field value is ever cut.
#include "console/consoleObject.h"
#include "platform/types.h"

#include <string>

class Stream;

class ScriptTextLine
{
public:
   void clear() { mText.clear(); }
   /// Three spaces per tab stop.
   void indent(U32 tabStop) { mText.append(size_t(tabStop) * 3, ' '); }
   void append(const char* text) { mText.append(text); }
   void appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
   /// The text with the escapes the script scanner reads back unchanged.
   void appendEscaped(const char* text);
   const char* c_str() const { return mText.c_str(); }
   U32 length() const { return U32(mText.size()); }
   bool writeTo(Stream& stream) const;

private:
   std::string mText;
};

/// Group markers and deprecated fields: registered, but hold no value.
bool isFieldMarker(const AbstractClassRep::Field& field);

/// True when name (interned) is the name of one of the class's registered fields,
/// group markers included.
bool isRegisteredFieldName(const AbstractClassRep* rep, const char* internedName);
