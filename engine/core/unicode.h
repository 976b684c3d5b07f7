#pragma once
// Conversion between UTF-8, UTF-16 and single code points, restricted to the
// Basic Multilingual Plane: anything outside it, surrogates and invalid input
// become U+FFFD. Strings are NUL-terminated; lengths are buffer capacities in
// units (bytes for UTF-8) with the terminator included.
#include "platform/types.h"

static constexpr U32 ReplacementCodePoint = 0xFFFD;

/// Decodes one code point; length (when given) receives the bytes consumed.
U32 oneUTF8toUTF32(const U8* bytes, U32* length = nullptr);
/// Decodes one code point; length (when given) receives the units consumed.
U32 oneUTF16toUTF32(const U16* units, U32* length = nullptr);
/// Encodes one code point into out (room for 3 bytes); returns the bytes written.
U32 oneUTF32toUTF8(U32 codePoint, U8* out);

/// Returns the units stored, terminator not counted.
U32 convertUTF8toUTF16(const U8* source, U16* destination, U32 length);
/// Returns the bytes stored, terminator not counted. Output is cut at a code point
/// boundary up to three bytes before the end of the buffer.
U32 convertUTF16toUTF8(const U16* source, U8* destination, U32 length);

/// How many bytes of text fit in maxBytes without splitting a character: a cut that
/// would fall inside a multi-byte sequence backs off to the start of that sequence.
/// Stray continuation bytes (no lead byte they belong to) are cut like single bytes.
U32 utf8CutLength(const char* text, U32 maxBytes);
/// Copies the longest start of source that fits in size - 1 bytes without splitting a
/// character and terminates it (size 0 writes nothing). Returns the bytes copied.
U32 utf8CopyBounded(char* destination, U32 size, const char* source);

/// Character steps through a UTF-8 text, as the decoder reads it (a byte that starts no
/// valid sequence is a character of its own). Indices are byte offsets.
/// The start of the character after the one at index; the text's end stays put.
U32 utf8NextCharStart(const char* text, U32 index);
/// The start of the character that holds byte index (the end of the text maps to itself).
U32 utf8CharStart(const char* text, U32 index);
/// The start of the character before index; 0 stays 0.
U32 utf8PrevCharStart(const char* text, U32 index);
/// The number of characters in the first `bytes` bytes.
U32 utf8CharCount(const char* text, U32 bytes);

inline bool isAboveBMP(U32 codePoint)
{
   return codePoint > 0xFFFF;
}
