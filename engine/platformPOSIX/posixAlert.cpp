// Alerts without a window system: printed to stderr, answered with the choice
// that keeps a run from hanging (OK; Cancel for Retry/Cancel, so a fatal
// assertion ends the run instead of going on in a broken state).
#include "platform/platform.h"

#include <cstdio>

namespace Platform
{
void alertOk(const char* title, const char* message)
{
   std::fprintf(stderr, "%s\n%s\n[OK]\n", title, message);
   std::fflush(stderr);
}

bool alertRetry(const char* title, const char* message)
{
   std::fprintf(stderr, "%s\n%s\n[Retry] [Cancel] -> Cancel\n", title, message);
   std::fflush(stderr);
   return false;
}
} // namespace Platform
