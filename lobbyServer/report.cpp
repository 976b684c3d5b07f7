/*
 * Formats each line straight into one shared stream, which can be swapped; while it is null,
 * nothing is written.
 */
#include "report.h"

namespace
{
std::FILE* Output = stdout;
}

void report(const char* format, ...)
{
   if (!Output)
      return;
   va_list args;
   va_start(args, format);
   std::vfprintf(Output, format, args);
   va_end(args);
   std::fputc('\n', Output);
}

void flushReports()
{
   if (Output)
      std::fflush(Output);
}

void setReportOutput(std::FILE* output)
{
   Output = output;
}
