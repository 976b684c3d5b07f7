// The memory dump's script function.
#include "platform/platform.h"

#include "console/consoleObject.h"

ConsoleFunction(FreeMemoryDump, void, 1, 1, "FreeMemoryDump() Prints the free blocks of the engine's block allocator.")
{
   Platform::freeMemoryDump();
}
