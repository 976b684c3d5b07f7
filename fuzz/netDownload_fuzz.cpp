// Arbitrary file-download input to both ends of a connection whose client is waiting
// for the file a ghost-always object missed. Input: chunks of
// [operation byte][length byte][payload]; the payload's first byte is the ordered
// event's sequence number and its other bytes the event's bits:
//   operation % 6 == 0: a FileChunkEvent to the client;   1: one to the server;
//                    2: a FileDownloadRequestEvent to the server;   3: one to the client;
//                    4: a ConnectionMessageEvent (download messages 4 and 5) to the
//                       client, or to the server when the sequence byte has its top bit;
//                    5: one packet each way between the two ends.
// Files are written in a scratch directory; none may land outside it.
#include "audio/audioBuffer.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "fuzzRecords.h"
#include "harness/consoleStartup.h"
#include "harness/scratchDir.h"
#include "harness/testNetConnection.h"
#include "harness/testSoundNetObject.h"
#include "sim/netObject.h"

#include <cstdint>
#include <filesystem>

namespace
{
void sendOrderedEvent(NetConnection* from, NetConnection* to, const char* className, const uint8_t* payload,
                      size_t length)
{
   U8 buffer[1500];
   BitStream stream(buffer, sizeof(buffer));
   from->buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
   stream.writeFlag(false);
   stream.writeFlag(false);
   stream.writeFlag(false);
   stream.writeFlag(true);
   stream.writeFlag(false);
   stream.writeInt(length ? payload[0] & 127 : 0, 7);
   stream.writeClassId(U32(AbstractClassRep::findClassRep(className)->getClassId(0)),
                       AbstractClassRep::NetClassTypeEvent, 0);
   if (length > 1)
      stream.writeBits(S32((length - 1) * 8), payload + 1);
   stream.writeFlag(false);
   stream.writeFlag(false);
   BitStream packet(buffer, S32(stream.getPosition()));
   to->processRawPacket(&packet);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static ScratchDir* dir = new ScratchDir();
   ScratchDirScope inside(*dir);
   morvel::test::startObjectModel();
   if (!gResourceManager)
   {
      ResourceManager::create();
      AudioBuffer::registerResourceTypes();
   }
   // Each input starts without the files an earlier one saved.
   std::error_code ignored;
   std::filesystem::remove_all("sounds", ignored);
   {
      auto* object = new TestSoundNetObject;
      object->soundFiles = StringTable->insert("sounds/fuzz.ogg sounds/other.wav");
      object->registerObject();
      morvel::test::LocalConnectionPair pair;
      pair.server->activateGhosting();
      pair.exchange();
      FuzzRecordReader records(data, size);
      for (FuzzRecord record; pair.client && pair.server && records.next(record);)
      {
         const uint8_t operation = record.selector % 6;
         const uint8_t* payload = record.payload;
         const size_t length = record.length;
         const bool toServer = operation == 1 || operation == 2 || (operation == 4 && length && (payload[0] & 128));
         NetConnection* from = toServer ? static_cast<NetConnection*>(pair.client) : pair.server;
         NetConnection* to = toServer ? static_cast<NetConnection*>(pair.server) : pair.client;
         switch (operation)
         {
         case 0:
         case 1:
            sendOrderedEvent(from, to, "FileChunkEvent", payload, length);
            break;
         case 2:
         case 3:
            sendOrderedEvent(from, to, "FileDownloadRequestEvent", payload, length);
            break;
         case 4:
            sendOrderedEvent(from, to, "ConnectionMessageEvent", payload, length);
            break;
         default:
            pair.exchange();
            break;
         }
      }
      if (object->isProperlyAdded())
         object->deleteObject();
   }
   // Whatever arrived, every event was released with the connections.
   if (NetEventNote::getLiveCount() != 0)
      __builtin_trap();
   return 0;
}
