#pragma once
// The connectionless information packets of server searches: their types, the header
// every one starts with (type, flags, key) and the three text forms they carry. A short
// text is a length byte and that many bytes, a long text a 16-bit length and that many
// bytes; the ping and info answers carry their texts as packed strings unless the
// request asked for short texts.
#include "platform/types.h"

#include <string>

class BitStream;

namespace InfoPacket
{
enum Type : U8
{
   GameTypesQuery = 2,
   GameTypesAnswer = 4,
   ServerListQuery = 6,
   ServerListAnswer = 8,
   MasterInfoQuery = 10,
   MasterInfoAnswer = 12,
   PingQuery = 14,
   PingAnswer = 16,
   InfoQuery = 18,
   InfoAnswer = 20,
   Heartbeat = 22,
};

/// Request flags, echoed in the answer.
enum Flags : U8
{
   NoAnswer = 1 << 0,   ///< servers must not answer
   ShortTexts = 1 << 1, ///< the answer carries short texts instead of packed strings
};

/// The version text of a ping answer; any other marks a different protocol.
constexpr const char* VersionText = "VER1";

/// The shared packet stream, started with a packet's header.
BitStream* start(Type type, U8 flags, U32 key);

void writeShortText(BitStream* stream, const char* text);
/// Stops at the end of the data: a length that claims more yields what is there.
std::string readShortText(BitStream* stream);
/// Cut to what the packet has room for.
void writeLongText(BitStream* stream, const char* text);
/// Bounded by the bytes left, as a short text.
std::string readLongText(BitStream* stream);

/// A text of a ping or info answer in the form the request's flags ask for.
void writeAnswerText(BitStream* stream, U8 flags, const char* text);
std::string readAnswerText(BitStream* stream, U8 flags);
} // namespace InfoPacket
