// Alerts. Without a window system they are printed to stderr and answered with
// the choice that keeps a run from hanging: OK, and Cancel for Retry/Cancel, so a
// fatal assertion ends the run instead of going on in a broken state.
#include "platform/platform.h"

#include <cstdio>

namespace
{
Platform::AlertFunction gAlertFunction = nullptr;

bool showAlert(const char* title, const char* message, bool retry)
{
   return (gAlertFunction ? gAlertFunction : Platform::printAlert)(title, message, retry);
}
} // namespace

namespace Platform
{
bool printAlert(const char* title, const char* message, bool retry)
{
   std::fprintf(stderr, "%s\n%s\n%s\n", title, message, retry ? "[Retry] [Cancel] -> Cancel" : "[OK]");
   std::fflush(stderr);
   return false;
}

void setAlertFunction(AlertFunction function)
{
   gAlertFunction = function;
}

void alertOk(const char* title, const char* message)
{
   showAlert(title, message, false);
}

bool alertRetry(const char* title, const char* message)
{
   return showAlert(title, message, true);
}
} // namespace Platform
