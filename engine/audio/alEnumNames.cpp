/*
 * Turns the script spelling of an OpenAL parameter into its enum value, provided the parameter
 * suits the caller's purpose. A constant table pairs each name with its value and flags, and the
 * lookup scans it from the top, testing the flags before the name. Nothing changes at run time, so
 * calls need no setup and share no state.
 */
#include "audio/alEnumNames.h"

#include "audio/audio.h"
#include "platform/platform.h"

namespace
{
using namespace Audio;

struct ALEnumName
{
   const char* name;
   ALenum value;
   U32 flags;
};

// AL_ORIENTATION carries no ALGet, so a lookup that requires reading does not find it. The context
// entries can only be read and have no flag for a value kind.
constexpr ALEnumName Names[] = {
   {"AL_GAIN", AL_GAIN, ALSource | ALListener | ALGet | ALSet | ALFloat},
   {"AL_GAIN_LINEAR", AL_GAIN_LINEAR, ALSource | ALListener | ALGet | ALSet | ALFloat},
   {"AL_PITCH", AL_PITCH, ALSource | ALGet | ALSet | ALFloat},
   {"AL_REFERENCE_DISTANCE", AL_REFERENCE_DISTANCE, ALSource | ALGet | ALSet | ALFloat},
   {"AL_MAX_DISTANCE", AL_MAX_DISTANCE, ALSource | ALGet | ALSet | ALFloat},
   {"AL_CONE_OUTER_GAIN", AL_CONE_OUTER_GAIN, ALSource | ALGet | ALSet | ALFloat},
   {"AL_POSITION", AL_POSITION, ALSource | ALListener | ALGet | ALSet | ALThreeFloats},
   {"AL_DIRECTION", AL_DIRECTION, ALSource | ALGet | ALSet | ALThreeFloats},
   {"AL_VELOCITY", AL_VELOCITY, ALSource | ALListener | ALGet | ALSet | ALThreeFloats},
   {"AL_ORIENTATION", AL_ORIENTATION, ALListener | ALSet | ALFloatVector},
   {"AL_CONE_INNER_ANGLE", AL_CONE_INNER_ANGLE, ALSource | ALGet | ALSet | ALInteger},
   {"AL_CONE_OUTER_ANGLE", AL_CONE_OUTER_ANGLE, ALSource | ALGet | ALSet | ALInteger},
   {"AL_LOOPING", AL_LOOPING, ALSource | ALGet | ALSet | ALInteger},
   {"AL_VENDOR", AL_VENDOR, ALContext | ALGet},
   {"AL_VERSION", AL_VERSION, ALContext | ALGet},
   {"AL_RENDERER", AL_RENDERER, ALContext | ALGet},
   {"AL_EXTENSIONS", AL_EXTENSIONS, ALContext | ALGet},
};
} // namespace

namespace Audio
{
ALenum alEnumFromName(U32 requiredFlags, const char* name)
{
   // All required bits must be present. AL_PITCH has 0xB1: a request for ALSource with ALGet
   // (0x11) passes, one for ALListener with ALGet (0x12) leaves 0x10 and fails. With no required
   // flags the name alone decides.
   for (const ALEnumName& entry : Names)
      if ((entry.flags & requiredFlags) == requiredFlags && Platform::stricmp(entry.name, name) == 0)
         return entry.value;
   // An unknown name and a known name with unsuitable flags give the same result.
   return -1;
}
} // namespace Audio
