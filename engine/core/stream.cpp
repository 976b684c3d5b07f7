/*
 * Builds typed values, strings, lines and colours on the virtual read and write that a concrete
 * stream supplies. Numbers pass through a pair of templates that fix the byte order, so the stored
 * form does not depend on the machine. Readers fill their output even when the read fails, so
 * callers must check the result or the status. The free functions at the end load a block of bytes
 * whose declared size may be larger than what the stream holds.
 */
#include "core/stream.h"

#include "console/console.h"
#include "core/color.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

template <class T> bool Stream::readLittleEndian(T* value)
{
   using Bits = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>,
      std::conditional_t<sizeof(T) == 4, S32, S64>, T>>;
   // Zeroed so that bytes a short read leaves untouched decode as zero.
   U8 bytes[sizeof(T)] = {};
   bool ok = read(sizeof(T), bytes);
   Bits bits = 0;
   // Lowest byte first: 0x34, 0x12 gives 0x1234. Shifting unsigned bits and casting at the end
   // keeps signs and floats exact.
   for (U32 i = 0; i < sizeof(T); ++i)
      bits |= (Bits)bytes[i] << (8 * i);
   *value = std::bit_cast<T>(bits);
   return ok;
}

template <class T> bool Stream::writeLittleEndian(T value)
{
   using Bits = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>,
      std::conditional_t<sizeof(T) == 4, S32, S64>, T>>;
   Bits bits = std::bit_cast<Bits>(value);
   U8 bytes[sizeof(T)];
   for (U32 i = 0; i < sizeof(T); ++i)
      bytes[i] = (U8)(bits >> (8 * i));
   return write(sizeof(T), bytes);
}

bool Stream::readU8(U8* value) { return readLittleEndian(value); }
bool Stream::readS8(S8* value) { return readLittleEndian(value); }
bool Stream::readU16(U16* value) { return readLittleEndian(value); }
bool Stream::readS16(S16* value) { return readLittleEndian(value); }
bool Stream::readU32(U32* value) { return readLittleEndian(value); }
bool Stream::readS32(S32* value) { return readLittleEndian(value); }
bool Stream::readF32(F32* value) { return readLittleEndian(value); }
bool Stream::readF64(F64* value) { return readLittleEndian(value); }

bool Stream::readBool(bool* value)
{
   U8 byte = 0;
   bool ok = read(1, &byte);
   *value = byte != 0;
   return ok;
}

bool Stream::writeU8(U8 value) { return writeLittleEndian(value); }
bool Stream::writeS8(S8 value) { return writeLittleEndian(value); }
bool Stream::writeU16(U16 value) { return writeLittleEndian(value); }
bool Stream::writeS16(S16 value) { return writeLittleEndian(value); }
bool Stream::writeU32(U32 value) { return writeLittleEndian(value); }
bool Stream::writeS32(S32 value) { return writeLittleEndian(value); }
bool Stream::writeF32(F32 value) { return writeLittleEndian(value); }
bool Stream::writeF64(F64 value) { return writeLittleEndian(value); }
bool Stream::writeBool(bool value) { return writeU8(value ? 1 : 0); }

void Stream::readString(char buffer[256])
{
   // Zero first: whatever a short read leaves untouched ends the string.
   std::memset(buffer, 0, 256);
   // One byte holds at most 255, so the last of the 256 zeroed bytes remains as the terminator.
   U8 length = 0;
   read(1, &length);
   if (length)
      read(length, buffer);
}

const char* Stream::readInternedString(bool caseSensitive)
{
   char buffer[256];
   readString(buffer);
   return StringTable->insert(buffer, caseSensitive);
}

bool Stream::writeString(const char* string, S32 maxLen)
{
   if (maxLen > MaxStringLength)
      maxLen = MaxStringLength;
   // Must come before the cast to size_t below, where a negative limit would become a huge one.
   if (maxLen < 0)
      maxLen = 0;
   size_t length = string ? std::strlen(string) : 0;
   if (length > (size_t)maxLen)
      length = (size_t)maxLen;
   // Fits because of the clamp above; an uncut length of 256 would be stored as 0 and the reader
   // would lose its place.
   U8 lengthByte = (U8)length;
   if (!write(1, &lengthByte))
      return false;
   return length == 0 || write((U32)length, string);
}

bool Stream::writeLine(const char* text)
{
   size_t length = text ? std::strlen(text) : 0;
   // Leaves room for CR LF, so the whole line still fits a 32-bit count.
   if (length > U32_MAX - 2)
      return false;
   return (length == 0 || write((U32)length, text)) && write(2, "\r\n");
}

bool Stream::writeColorI(const ColorI& color)
{
   bool any = writeU8(color.red);
   // |= does not short-circuit, so all four channels are attempted even after one has failed or
   // succeeded.
   any |= writeU8(color.green);
   any |= writeU8(color.blue);
   any |= writeU8(color.alpha);
   return any;
}

bool Stream::writeColorF(const ColorF& color)
{
   return writeColorI(color.toColorI());
}

bool Stream::readColorI(ColorI* color)
{
   bool any = readU8(&color->red);
   any |= readU8(&color->green);
   any |= readU8(&color->blue);
   any |= readU8(&color->alpha);
   return any;
}

bool Stream::readColorF(ColorF* color)
{
   // Floats are stored as four bytes, so a colour comes back only to 8-bit precision.
   ColorI bytes;
   bool any = readColorI(&bytes);
   *color = bytes.toColorF();
   return any;
}

const char* Stream::getStatusString(Status status)
{
   switch (status)
   {
   case Ok: return "StreamOk";
   case IOError: return "IOError";
   case EOS: return "EOS";
   case IllegalCall: return "IllegalCall";
   case Closed: return "Closed";
   case OtherError: return "OtherError";
   }
   return "Invalid Stream::Status";
}

U32 readAvailable(Stream& stream, U32 size, void* buffer)
{
   // Streams answer a read that meets their end in different ways: the position says
   // how much really arrived.
   const U32 start = stream.getPosition();
   stream.read(size, buffer);
   // Relies on the position advancing by the bytes delivered; the result never exceeds the size of
   // the buffer.
   return std::min(stream.getPosition() - start, size);
}

char* readStreamBytes(Stream& stream, U32 declaredSize, U32* size)
{
   *size = 0;
   constexpr U32 FirstChunk = 64u << 10;
   // The extra byte in each allocation holds the final NUL, so a declared size of 0 still returns
   // a valid empty string.
   U32 capacity = std::min(declaredSize, FirstChunk);
   char* bytes = static_cast<char*>(Platform::malloc(dsize_t(capacity) + 1));
   U32 got = 0;
   while (bytes && got < declaredSize)
   {
      if (got == capacity)
      {
         // Doubles up to the declared size: 200 KB grows 64, 128, 200. The 64-bit product keeps a
         // capacity of 2 GB or more from wrapping to a small number.
         capacity = U32(std::min<U64>(U64(capacity) * 2, declaredSize));
         // A failed realloc leaves the old block allocated, so its pointer is kept until the
         // result is known.
         char* grown = static_cast<char*>(Platform::realloc(bytes, dsize_t(capacity) + 1));
         if (!grown)
            Platform::free(bytes);
         bytes = grown;
         if (!bytes)
            return nullptr;
      }
      const U32 arrived = readAvailable(stream, capacity - got, bytes + got);
      got += arrived;
      // Checked after counting, so bytes delivered by the read that hit the end are kept. Stopping
      // on zero prevents an endless loop when the status stays Ok.
      if (arrived == 0 || stream.getStatus() != Stream::Ok)
         break;
   }
   if (!bytes)
      return nullptr;
   bytes[got] = 0;
   *size = got;
   return bytes;
}

char* readWholeStream(Stream& stream, U32 declaredSize, const char* name, U32* size)
{
   *size = 0;
   // Refused before anything is allocated or read, so the stream's position is unchanged and *size
   // is 0.
   if (declaredSize > MaxWholeStreamSize)
   {
      Con::errorf("%s: %u bytes is more than the %u a whole file may hold.", name ? name : "<stream>",
                  declaredSize, MaxWholeStreamSize);
      return nullptr;
   }
   char* text = readStreamBytes(stream, declaredSize, size);
   if (!text)
      Con::errorf("%s: out of memory reading %u bytes.", name ? name : "<stream>", declaredSize);
   return text;
}
