/*
 * Builds the user messages that carry game packets. Packets start from one shared form of type,
 * send id and tick, to which a body or a winner is added; acknowledgements are built apart.
 */
#include "online/ruxPacketCarriage.h"

#include "online/ruxBase64.h"

namespace
{
/// The command and the first two parameters every packet has.
UserMessage carriage(U32 type, S32 sendId, S32 tick)
{
   return UserMessage{std::to_string(type), {std::to_string(sendId), std::to_string(tick)}};
}
} // namespace

namespace RuxNet
{
UserMessage makePacketMessage(U32 type, S32 sendId, S32 tick, BitStream& body)
{
   UserMessage message = carriage(type, sendId, tick);
   // The position marks how far the body was written, so stale bytes beyond it in the shared
   // buffer are not sent.
   message.params.push_back(base64Encode(body.getBuffer(), body.getPosition()));
   return message;
}

UserMessage makeTurnMessage(S32 sendId, S32 tick)
{
   return carriage(PacketTurn, sendId, tick);
}

UserMessage makeGameMessage(S32 sendId, S32 tick, const std::string& winner)
{
   UserMessage message = carriage(PacketGame, sendId, tick);
   message.params.push_back(winner);
   return message;
}

UserMessage makeAcknowledgement(U32 type, S32 clientTick)
{
   return UserMessage{std::to_string(type), {std::to_string(clientTick)}};
}
} // namespace RuxNet
