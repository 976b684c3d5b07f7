// The card profile scripts' functions.
#include "platformSDL/cardProfiles.h"

#include "console/consoleObject.h"
#include "platform/platform.h"

// The count of 16 includes the function's own name in argv[0], so a script passes exactly fifteen
// arguments and argv[15] is the last valid index.
ConsoleFunction(addCardProfile, void, 16, 16,
                "(string vendor, string renderer,bool safeMode, bool lockArray, bool subImage, bool fogTexture,"
                "bool noEnvColor, bool clipHigh, bool deleteContext, bool texCompressbool interiorLock, "
                "bool skipFirstFog, bool only16,bool noArraysAlpha, string proFile)"
                "Register a card profile with the card profile manager.\n\n"
                "Most of the parameters are fairly self-explanatory and very internal to the rendering code; "
                "however there are a few of note:\n"
                "@param vendor   The vendor string the card claims.\n"
                "@param renderer The renderer string the card claims.\n"
                "@param proFile  Name of the file where further configuration information is kept.")
{
   // Turns one script argument into a bool; the index is the position in argv, so the first flag
   // is 3.
   auto flag = [argv](S32 i) { return Platform::strToBool(argv[i]); };
   // The braces fill CardProfile by position, so this order must match the order of its fields:
   // argv[3] lands in safeMode, argv[10] in texCompress, argv[14] in noArraysAlpha and argv[15] in
   // proFile.
   CardProfiles::addCardProfile({argv[1], argv[2], flag(3), flag(4), flag(5), flag(6), flag(7), flag(8), flag(9),
                                 flag(10), flag(11), flag(12), flag(13), flag(14), argv[15]});
}

ConsoleFunction(addOSCardProfile, void, 6, 6,
                "(string vendor, string renderer, bool allowOpenGL, bool allowD3D, bool preferOpenGL) "
                "Register with the profile manager what rendering mode is preferred with the specified card.")
{
   // Filled by position as well: allowOpenGL, allowD3D, preferOpenGL.
   CardProfiles::addOSCardProfile({argv[1], argv[2], Platform::strToBool(argv[3]), Platform::strToBool(argv[4]),
                                   Platform::strToBool(argv[5])});
}
