#pragma once
// The answer this platform gives to operating-system version questions. Code written
// for a system with several families and versions branches on it; here it is always
// the same answer, so every such branch takes one fixed path.
#include "platform/types.h"

struct OSVersion
{
   bool ntFamily;
   U32 major;
   U32 minor;
};

/// The NT family, version 6.1.
constexpr OSVersion osVersion()
{
   return OSVersion{true, 6, 1};
}
