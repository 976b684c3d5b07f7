#pragma once
// CRC-32 (the reflected polynomial 0xEDB88320 of zip and zlib). There is no
// inversion before or after: callers choose the start value and use the result
// as it comes, so zlib's crc32(0, buf, n) equals ~computeCrc32(buf, n, ~0u).
#include "platform/types.h"

class Stream;

/// Builds the table; done on first use by the functions below as well.
void initCrc32Table();
/// Continues the running value crc over length bytes of buffer (length <= 0: unchanged).
U32 computeCrc32(const void* buffer, S32 length, U32 crc);
/// The same over the whole content of a stream, read from position 0 in pieces of
/// 4096 bytes; the position is 0 afterwards. A piece that fails to read counts as zeros.
U32 computeCrc32OfStream(Stream* stream, U32 crc);
