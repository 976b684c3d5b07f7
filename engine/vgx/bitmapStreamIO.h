#pragma once
// Reads for the image readers that must know exactly how many bytes arrived: the
// stream family may answer a read past the end with true and fewer bytes.
#include "platform/types.h"

class Stream;

/// Bytes between the stream's position and its end.
U32 bytesLeft(Stream& stream);
/// Reads exactly size bytes; false when fewer are left or the stream fails.
bool readExact(Stream& stream, U32 size, void* buffer);
/// A little-endian U32 read with readExact.
bool readExactU32(Stream& stream, U32& value);
/// Skips exactly count bytes by reading them; false when fewer are left.
bool skipExact(Stream& stream, U32 count);
/// Reads what is there of size bytes; the number of bytes read.
U32 readUpTo(Stream& stream, U32 size, void* buffer);

/// True when an image file may declare this size: both sides from 1 to
/// GBitmap::MaxImageSide and the area within GBitmap::MaxImagePixels; otherwise the
/// console error "<reader> - unsupported size WxH." and false.
bool checkImageSize(const char* reader, S64 width, S64 height);

/// Prints "<reader> - <message>" as a console error; always false, for `return`.
bool bitmapReadError(const char* reader, const char* format, ...) __attribute__((format(printf, 2, 3)));
