// The script function that strips markup from text.
#include "gui/controls/mlStrip.h"

#include "console/console.h"
#include "console/consoleObject.h"

// The argument counts include the function's own name, so a script passes exactly one string,
// which arrives as argv[1].
ConsoleFunction(StripMLControlChars, const char*, 2, 2,
                "(string val)Strip MorvelML control characters from the specified string, returning a 'clean' "
                "version.")
{
   char* result = Con::getReturnBuffer(MLStripResultSize);
   stripMLControlChars(argv[1], result, MLStripResultSize);
   return result;
}
