#pragma once
// The build's version, as script reads it and as the online service is told it.
#include "platform/types.h"

namespace EngineVersion
{
inline constexpr S32 VersionNumber = 1400;
inline constexpr F32 Version = 1.4f;
} // namespace EngineVersion
