// Arbitrary bits unpacked as a sound description and as a sound profile, as a client
// takes what a server sends: whatever arrives, the fields hold values of their widths,
// a description id resolves to a description or nothing, and a file name stays short
// and inside the game's folders.
#include "audio/audioConsoleTypes.h"
#include "audio/audioProfile.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/safePath.h"
#include "harness/consoleStartup.h"
#include "math/mathTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
/// The object model with a description and a profile in the first datablock ids, so
/// ids read from the bits may name either.
bool startObjectModel()
{
   morvel::test::startConsole();
   Math::registerConsoleTypes();
   Audio::registerConsoleTypes();
   Sim::init();
   Con::evaluate("datablock AudioDescription(FuzzDescription) { volume = 1; };"
                 "datablock AudioProfile(FuzzProfile) { description = FuzzDescription; };");
   return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = startObjectModel();
   (void)started;
   std::vector<U8> bits(data, data + size);
   BitStream stream(bits.data(), S32(bits.size()));
   AudioDescription description;
   description.unpackData(&stream);
   if (description.mDescription.type < 0 || description.mDescription.type > 7 ||
       description.mDescription.coneInsideAngle > 511 || description.mDescription.coneInsideAngle < 0)
      __builtin_trap();

   stream.setCurPos(0);
   AudioProfile profile;
   profile.unpackData(&stream);
   const AudioDescription* named = profile.mDescriptionObject;
   if (named && named->getId() != Sim::findObject("FuzzDescription")->getId())
      __builtin_trap();
   if (std::strlen(profile.mFilename) > 255 || (profile.mFilename[0] && getUnsafePathReason(profile.mFilename)))
      __builtin_trap();
   return 0;
}
