// Minimal console output until the console core exists: prints to stdout/stderr.
#include "console/console.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Formats each console message printf-style and writes it as one line, plain output to stdout,
// warnings and errors to stderr; the shared helper appends the newline, so a format string needs
// no trailing one.
void emit(FILE* out, const char* prefix, const char* fmt, va_list args)
{
   std::fputs(prefix, out);
   std::vfprintf(out, fmt, args);
   std::fputc('\n', out);
}
}

namespace Con
{
void printf(const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   emit(stdout, "", fmt, args);
   va_end(args);
}

void warnf(const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   emit(stderr, "", fmt, args);
   va_end(args);
}

void errorf(const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   emit(stderr, "", fmt, args);
   va_end(args);
}
}
