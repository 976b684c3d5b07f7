#pragma once
// The build's version number: scripts read it, servers announce it in their ping answers
// and clients that search for servers of their own version compare it.
#include "platform/types.h"

constexpr S32 VersionNumber = 1400;
