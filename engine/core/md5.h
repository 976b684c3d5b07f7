#pragma once
// The MD5 compression function of RFC 1321: one 64-byte block folded into a four-word
// state. Padding and length are the caller's: the connection handshake digests exactly
// one block of its own words.
#include "platform/types.h"

namespace MD5
{
/// The state every message starts from.
inline constexpr U32 InitialState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

/// Folds one block of sixteen words (a block's bytes read as little-endian words) into
/// the state, the final addition included.
void transform(U32 state[4], const U32 block[16]);
}
