#pragma once
// Console output used by every subsystem: three levels (normal, warning, error).
#include "platform/types.h"

namespace Con
{
void printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warnf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void errorf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
}
