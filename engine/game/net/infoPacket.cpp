/*
 * Writes and reads the header and texts of server-search packets on a bit stream. start puts the
 * header into the shared packet stream and the writers append to it, so one packet must be
 * finished before the next is started. Each reader mirrors the writer of the same form, and both
 * sides of an answer must use the same flags.
 */
#include "game/net/infoPacket.h"

#include "core/bitStream.h"
#include "core/unicode.h"

#include <algorithm>
#include <cstring>

namespace
{
/// Whole bytes a reader may still take.
U32 bytesLeft(BitStream* stream)
{
   return U32(std::max(stream->getRemainingBytes(), 0));
}

std::string readBytes(BitStream* stream, U32 claimed)
{
   // The claimed length comes from the packet, so it is cut before allocating: a claim of 200 with
   // 12 bytes left gives 12.
   std::string text(std::min(claimed, bytesLeft(stream)), '\0');
   if (!text.empty())
      stream->read(U32(text.size()), text.data());
   return text;
}
} // namespace

namespace InfoPacket
{
BitStream* start(Type type, U8 flags, U32 key)
{
   BitStream* stream = BitStream::getPacketStream();
   stream->writeU8(type);
   stream->writeU8(flags);
   stream->writeU32(key);
   return stream;
}

void writeShortText(BitStream* stream, const char* text)
{
   const U32 length = utf8CutLength(text, 255);
   stream->writeU8(U8(length));
   stream->write(length, text);
}

std::string readShortText(BitStream* stream)
{
   U8 length = 0;
   stream->readU8(&length);
   return readBytes(stream, length);
}

void writeLongText(BitStream* stream, const char* text)
{
   // Positions are in bits, and two bytes go to the length itself: 800 free bits leave 98 bytes of
   // text. A full packet gives a negative room, which the clamp turns into 0.
   const S32 room = (stream->getWriteLimit() - stream->getCurPos()) / 8 - 2;
   const U32 length = utf8CutLength(text, U32(std::clamp(room, 0, 0xFFFF)));
   stream->writeU16(U16(length));
   stream->write(length, text);
}

std::string readLongText(BitStream* stream)
{
   U16 length = 0;
   stream->readU16(&length);
   return readBytes(stream, length);
}

void writeAnswerText(BitStream* stream, U8 flags, const char* text)
{
   if (flags & ShortTexts)
      writeShortText(stream, text);
   else
      stream->writeString(text);
}

std::string readAnswerText(BitStream* stream, U8 flags)
{
   if (flags & ShortTexts)
      return readShortText(stream);
   char buffer[256];
   stream->readString(buffer);
   return buffer;
}
} // namespace InfoPacket
