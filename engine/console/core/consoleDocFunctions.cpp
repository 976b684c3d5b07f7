// The documentation dump's script functions.
#include "console/core/consoleDoc.h"

#include "console/consoleObject.h"

// Gives scripts the two documentation dumps, each handing straight over to its function in Con;
// the argument limits of 1 and 1 count only the function's own name.
ConsoleFunctionGroupBegin(ConsoleDoc, "Console self-documentation functions. These output psuedo C++ suitable for "
                                      "feeeding through Doxygen or another auto documentation tool.");

ConsoleFunction(dumpConsoleClasses, void, 1, 1, "() dumps all declared console classes to the console.")
{
   Con::dumpClasses();
}

ConsoleFunction(dumpConsoleFunctions, void, 1, 1, "() dumps all declared console functions to the console.")
{
   Con::dumpFunctions();
}

ConsoleFunctionGroupEnd(ConsoleDoc);
