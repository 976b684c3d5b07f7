#pragma once
// How a game packet rides in a user message of the lobby protocol: the command is the
// packet type in decimal; the parameters are the sender's send id, its tick and the
// body as Base64 (a turn has no body, a game packet carries its winner text as it is).
// Acknowledgements carry only the acknowledging side's tick.
#include "online/client/asyncPacket.h"
#include "online/ruxGamePackets.h"

#include <string>

namespace RuxNet
{
/// A packet whose body is the stream's written bytes.
UserMessage makePacketMessage(U32 type, S32 sendId, S32 tick, BitStream& body);
/// Writes the body into the shared packet stream and carries it.
template<class Body>
UserMessage makeBodyMessage(U32 type, S32 sendId, S32 tick, void (*write)(BitStream&, const Body&), const Body& body)
{
   BitStream& stream = *BitStream::getPacketStream();
   write(stream, body);
   return makePacketMessage(type, sendId, tick, stream);
}
UserMessage makeTurnMessage(S32 sendId, S32 tick);
UserMessage makeGameMessage(S32 sendId, S32 tick, const std::string& winner);
/// The answer to a replayed PacketTurn or PacketGame (`type`).
UserMessage makeAcknowledgement(U32 type, S32 clientTick);
} // namespace RuxNet
