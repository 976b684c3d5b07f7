#pragma once
// OpenAL parameters as scripts name them ("AL_GAIN", "al_position"), with what each
// applies to, whether it can be read or set, and the kind of value it carries.
#include "audio/openALTypes.h"
#include "platform/types.h"

namespace Audio
{
enum ALEnumFlags : U32
{
   ALSource = 0x1,
   ALListener = 0x2,
   ALContext = 0x4,
   ALGet = 0x10,
   ALSet = 0x20,
   ALInteger = 0x40,
   ALFloat = 0x80,
   ALThreeFloats = 0x100,
   ALFloatVector = 0x200,
};

/// The value of the first parameter whose flags hold every required flag and whose name
/// equals `name` ignoring case; -1 when there is none.
ALenum alEnumFromName(U32 requiredFlags, const char* name);
} // namespace Audio
