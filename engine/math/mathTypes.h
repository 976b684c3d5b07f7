#pragma once
// The console types of the math library (ids 15-23 of consoleTypes.h): the text
// forms of points, rectangles, boxes and matrix parts for typed fields and bound
// variables.
#include "platform/types.h"

namespace Math
{
/// Registers "Point2I" to "Box3F"; part of library start-up, after the basic types.
void registerConsoleTypes();
}
