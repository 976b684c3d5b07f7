// Arbitrary datagrams fed to a connection's packet header reader. Input: three bytes of
// starting state (last received sequence, data packets already sent, connect sequence),
// then packets each preceded by a length byte.
#include "core/bitStream.h"
#include "core/dnet.h"

#include <cstdint>
#include <vector>

namespace
{
class FuzzConnection : public ConnectionProtocol
{
public:
   U32 notifications = 0;

   FuzzConnection(U32 lastReceived, U32 dataPacketsSent, U32 connectSequence)
   {
      mLastSeqRecvd = lastReceived;
      mConnectSequence = connectSequence;
      for (U32 i = 0; i < dataPacketsSent; i++)
      {
         U8 buffer[16];
         BitStream stream(buffer, sizeof(buffer));
         buildSendPacketHeader(&stream, DataPacket);
      }
   }
   void sendPacket(BitStream* stream) override
   {
      if (stream->hasError())
         __builtin_trap();   // a header we build always fits its packet
   }
   void keepAlive() override {}
   void handleConnectionEstablished() override {}
   void handleNotify(bool) override
   {
      // Never more notifications than data packets sent.
      if (++notifications > mLastSendSeq)
         __builtin_trap();
   }
   void handlePacket(BitStream* stream) override { stream->readInt(32); }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 3)
      return 0;
   FuzzConnection connection(U32(data[0]) * 7, data[1] % (ConnectionProtocol::MaxWindow + 1), data[2]);
   size_t offset = 3;
   while (offset < size)
   {
      const size_t length = data[offset++];
      if (length > size - offset)
         break;
      std::vector<U8> packet(data + offset, data + offset + length);
      BitStream stream(packet.data(), S32(packet.size()));
      connection.processRawPacket(&stream);
      offset += length;
   }
   return 0;
}
