// The posted quit request that the message loop turns into a quit event.
#include "platform/platform.h"

namespace
{
bool gQuitPosted = false;
S32 gQuitCode = 0;
}

namespace Platform
{
void postQuitMessage(S32 exitCode)
{
   gQuitPosted = true;
   gQuitCode = exitCode;
}

bool takeQuitMessage(S32* exitCode)
{
   if (!gQuitPosted)
      return false;
   gQuitPosted = false;
   if (exitCode)
      *exitCode = gQuitCode;
   return true;
}
} // namespace Platform
