// Script switch of the connection protocol's packet log.
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/dnet.h"
#include "platform/platform.h"

ConsoleFunction(DNetSetLogging, void, 2, 2, "(bool enabled)")
{
   ConnectionProtocol::setLogging(Platform::strToBool(argv[1]));
}
