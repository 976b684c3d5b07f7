// ConsoleLogger's script methods.
#include "console/core/consoleLogger.h"

// Lets scripts call attach and detach on a logger and get the bool result of each.
ConsoleMethod(ConsoleLogger, attach, bool, 2, 2, "() Attaches this object to the console and begins logging")
{
   return object->attach();
}

ConsoleMethod(ConsoleLogger, detach, bool, 2, 2, "() Detaches this object from the console and stops logging")
{
   return object->detach();
}
