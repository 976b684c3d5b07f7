#pragma once
// Card profiles: when the OpenGL device meets a graphics card it has not profiled
// before, profile scripts register what is known about cards, the one matching this
// card sets the rendering preferences, a low, medium or high profile script is picked
// from the processor speed and the card's features, and the system card profiles
// decide which devices may be used. The results are kept in preferences, so the next
// start with the same card skips the work.
#include "platform/types.h"

#include <string>

namespace CardProfiles
{
/// What the profile scripts know about a card, found by its vendor and renderer texts.
struct CardProfile
{
   std::string vendor;
   std::string renderer;
   bool safeMode, lockArray, subImage, fogTexture, noEnvColor, clipHigh, deleteContext, texCompress,
      interiorLock, skipFirstFog, only16, noArraysAlpha;
   /// The further script for this card, without ".cs"; empty for none.
   std::string proFile;
};

/// Whether a card may and should use OpenGL or Direct3D.
struct OSCardProfile
{
   std::string vendor;
   std::string renderer;
   bool allowOpenGL, allowD3D, preferOpenGL;
};

/// One full profiling run for the driver's vendor and renderer texts.
void profileSystem(const char* vendor, const char* renderer);
/// Evaluates the whole file as script; a file that does not open is skipped silently.
void executeFile(const char* fileName);
/// Forgets every registered profile.
void clear();
/// Registers a profile for the running profiling run (its scripts call these).
void addCardProfile(CardProfile profile);
void addOSCardProfile(OSCardProfile profile);

/// The sum of processor value and feature score that picks the profile script, from
/// the processor speed in MHz and the feature score of the current capabilities.
U32 processorSpeedValue(U32 mhz);
U32 featureScore();
/// "LowProfile.cs", "MediumProfile.cs" or "HighProfile.cs".
const char* profileScriptFor(U32 sum);
} // namespace CardProfiles
