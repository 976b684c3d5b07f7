// The terminal console's script function.
#include "platformPOSIX/terminalConsole.h"

#include "console/consoleObject.h"
#include "platform/platform.h"

// Does nothing while gWinConsole is null, before create or after destroy.
ConsoleFunction(enableWinConsole, void, 2, 2, "(bool enable)")
{
   if (gWinConsole)
      gWinConsole->enable(Platform::strToBool(argv[1]));
}
