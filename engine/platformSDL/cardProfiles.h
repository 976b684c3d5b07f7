#pragma once
// Card profiles: when the OpenGL device meets a graphics card it has not profiled
// before, profile scripts register what is known about cards, the one matching this
// card sets the rendering preferences, a low, medium or high profile script is picked
// from the processor speed and the card's features, and the system card profiles
// decide which devices may be used. The results are kept in preferences, so the next
// start with the same card skips the work.
#include "platform/types.h"

namespace CardProfiles
{
/// One full profiling run for the driver's vendor and renderer texts.
void profileSystem(const char* vendor, const char* renderer);
/// Evaluates the whole file as script; a file that does not open is skipped silently.
void executeFile(const char* fileName);
/// Forgets every registered profile.
void clear();

/// The sum of processor value and feature score that picks the profile script, from
/// the processor speed in MHz and the feature score of the current capabilities.
U32 processorSpeedValue(U32 mhz);
U32 featureScore();
/// "LowProfile.cs", "MediumProfile.cs" or "HighProfile.cs".
const char* profileScriptFor(U32 sum);
} // namespace CardProfiles
