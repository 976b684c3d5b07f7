/*
 * Forwards each key lookup through one replaceable pair of function pointers. The pair starts as
 * stubs answering 0, so lookups make no null test and install must be given both functions.
 */
#include "sim/keyLayoutSource.h"

namespace
{
U16 noCharacter(U32, U32)
{
   return 0;
}
U16 noKey(U16)
{
   return 0;
}

constexpr KeyLayoutSource::Functions NoLayout = {noCharacter, noKey};
KeyLayoutSource::Functions gLayout = NoLayout;
} // namespace

namespace KeyLayoutSource
{
void install(const Functions& functions)
{
   gLayout = functions;
}

void reset()
{
   gLayout = NoLayout;
}

U16 getAscii(U32 keyCode, U32 state)
{
   return gLayout.getAscii(keyCode, state);
}

U16 getKeyCode(U16 character)
{
   return gLayout.getKeyCode(character);
}
} // namespace KeyLayoutSource
