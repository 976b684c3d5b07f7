#pragma once
// Word, field and record lists: texts split into units by a set of delimiter
// characters. Every delimiter ends one unit, so two in a row enclose an empty one.
#include "console/console.h"
#include "platform/types.h"

namespace StringUnit
{
inline constexpr const char* WordDelims = " \t\n";
inline constexpr const char* FieldDelims = "\t\n";
inline constexpr const char* RecordDelims = "\n";

/// Results lie in a console return buffer (valid until the next console call),
/// or are the argument text itself where no change is made.
ConsoleText getUnit(const char* text, U32 index, const char* delims);
ConsoleText getUnits(const char* text, U32 first, U32 last, const char* delims);
U32 getUnitCount(const char* text, const char* delims);
const char* setUnit(const char* text, U32 index, const char* replace, const char* delims);
const char* removeUnit(const char* text, U32 index, const char* delims);
}
