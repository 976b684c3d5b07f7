// Local time, wall-clock seconds and the millisecond tick count from POSIX.
#include "platform/platform.h"

#include <ctime>

namespace Platform
{
void getLocalTime(LocalTime& out)
{
   const time_t now = ::time(nullptr);
   struct tm parts = {};
   ::localtime_r(&now, &parts);
   out.sec = U8(parts.tm_sec > 59 ? 59 : parts.tm_sec); // a leap second reads as 59
   out.min = U8(parts.tm_min);
   out.hour = U8(parts.tm_hour);
   out.month = U8(parts.tm_mon);
   out.monthday = U8(parts.tm_mday);
   out.weekday = U8(parts.tm_wday);
   out.year = U16(parts.tm_year);
   out.yearday = U16(parts.tm_yday);
   out.isdst = parts.tm_isdst > 0;
}

U32 getTime()
{
   return U32(::time(nullptr));
}

U32 getRealMilliseconds()
{
   struct timespec ts;
   ::clock_gettime(CLOCK_MONOTONIC, &ts);
   // Truncated to 32 bits like a system tick count: users take unsigned differences.
   return U32(U64(ts.tv_sec) * 1000u + U64(ts.tv_nsec) / 1000000u);
}
} // namespace Platform
