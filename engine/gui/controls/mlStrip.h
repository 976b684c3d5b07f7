#pragma once
// The plain text of a markup text: tags, newlines and other control characters removed.
// Scripts use it to show markup where no markup is drawn (names, one-line fields).
#include "platform/types.h"

/// Bytes the script function's result holds, terminator included: scripts rely on the
/// result never being longer than 63 bytes.
static constexpr U32 MLStripResultSize = 64;

/// Writes the stripped text into out (size bytes, terminator included), cut so that no
/// character is split; returns the bytes written. Tags the stripper leaves as text:
/// "<br>", the shadow and link colour tags, "<shadow:...>" and "<bitmapk:...>".
U32 stripMLControlChars(const char* text, char* out, U32 size);
