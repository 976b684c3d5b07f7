// Arbitrary responses to a script HTTP object, in arbitrary pieces, through the socket
// event dispatch as the program routes them, ending with the peer's close. Input: a byte
// for the line cap (times 64 bytes), a byte that seeds the piece sizes, then the response.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "game/net/tcpObject.h"
#include "harness/consoleStartup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
constexpr S32 FakeTag = 7000;

void start()
{
   morvel::test::startConsole();
   Con::setBoolVariable("Con::logBufferEnabled", false);
   Sim::init();
   Con::evaluate("function Fuzz::onLine(%this, %line) { $lines++; }");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      start();
   }
   if (size < 2)
      return 0;
   Con::setIntVariable("$pref::Net::MaxLineBytes", (data[0] + 1) * 64);
   U32 seed = data[1];
   data += 2;
   size -= 2;

   Con::evaluatef("new HTTPObject(Fuzz, %d);", FakeTag);
   while (size > 0)
   {
      seed = seed * 1103515245u + 12345u;
      const size_t piece = std::min<size_t>({size, ConnectedReceiveEvent::MaxDataSize, 1 + (seed >> 16) % 300});
      ConnectedReceiveEvent event;
      event.tag = U32(FakeTag);
      std::memcpy(event.data, data, piece);
      event.setDataSize(U32(piece));
      TCPObject::processConnectedReceiveEvent(&event);
      data += piece;
      size -= piece;
   }
   ConnectedNotifyEvent end;
   end.state = ConnectedNotifyEvent::Disconnected;
   end.tag = U32(FakeTag);
   TCPObject::processConnectedNotifyEvent(&end);
   Con::evaluate("Fuzz.delete();");
   return 0;
}
