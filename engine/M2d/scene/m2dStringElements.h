#pragma once
// The element lists that the scene classes' script methods take: numbers separated by
// blanks, tabs or newlines, leading separators skipped. Every separator ends one
// element, so two in a row enclose an empty one.
#include "platform/types.h"

/// 0 for a text of separators only; else one per separator, plus one when the text
/// does not end with a separator.
U32 m2dGetStringElementCount(const char* text);
/// Element `index` in one shared buffer that the next call overwrites; "" when the text
/// has no such element or it is empty. Elements longer than the buffer are cut.
const char* m2dGetStringElement(const char* text, U32 index);
/// Element `index` read as a decimal float; 0 when it is missing or no number.
F32 m2dGetStringElementF32(const char* text, U32 index);
