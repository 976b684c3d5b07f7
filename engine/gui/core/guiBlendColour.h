#pragma once
// Blend colours as scripts set and read them: text of up to four integers (red, green,
// blue, alpha), each component the low byte of its number.
#include "core/color.h"

/// The colour the text names; components the text leaves out keep their value in current.
ColorI guiBlendColourFromText(const ColorI& current, const char* text);

/// "r g b a" in a console return buffer.
const char* guiBlendColourText(const ColorI& colour);
