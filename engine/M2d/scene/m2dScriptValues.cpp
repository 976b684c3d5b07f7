/*
 * Reads a point from a script argument and writes points and flag pairs as script results, using
 * the console's return buffer so that the text outlives the call.
 */
#include "M2d/scene/m2dScriptValues.h"

#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "platform/platform.h"

bool m2dPointArgument(const char* place, const char* text, m2dVector& point)
{
   // A text such as "5" counts one element, so the point keeps its old value.
   if (m2dGetStringElementCount(text) < 2)
   {
      Con::warnf("%s - Invalid number of parameters!", place);
      return false;
   }
   point = m2dVector(m2dGetStringElementF32(text, 0), m2dGetStringElementF32(text, 1));
   return true;
}

const char* m2dPointResult(const m2dVector& point)
{
   // Room for two of the longest "%f" texts of a float.
   char* text = Con::getReturnBuffer(128);
   // The longest float text takes 47 characters, so two with a blank and the end mark need 96.
   Platform::sprintf(text, 128, "%f %f", point.x, point.y);
   return text;
}

const char* m2dFlagPairResult(bool first, bool second)
{
   char* text = Con::getReturnBuffer(8);
   Platform::sprintf(text, 8, "%d %d", first ? 1 : 0, second ? 1 : 0);
   return text;
}
