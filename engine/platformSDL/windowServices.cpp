#include "platformSDL/windowServices.h"

namespace
{
bool answerNo()
{
   return false;
}
void doNothing() {}

const WindowServices::Hooks StandIns = {
   answerNo,  // isInputMouseActive
   answerNo,  // isInputKeyboardActive
   doNothing, // reactivateVideo
   doNothing, // deactivateVideo
};

WindowServices::Hooks gHooks = StandIns;
} // namespace

namespace WindowServices
{
Hooks& hooks()
{
   return gHooks;
}

void resetHooks()
{
   gHooks = StandIns;
}
} // namespace WindowServices
