// Arbitrary user messages reaching the online manager while it replays (mode 1) or
// shoots (mode 2), between ticks of both pumps. Input: a byte for the mode (odd: 1, even:
// 2), then lines; a line "~N" runs the frame pump with N milliseconds, "!" a physics tick,
// "^" the script's restart of the playing; any other line is a received message's text.
// The queue stays bounded and every packet plays or waits.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "online/ruxNetManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      morvel::test::startConsole();
      Con::setBoolVariable("Con::logBufferEnabled", false);
      Sim::init();
   }
   if (size == 0)
      return 0;
   RuxNetManager manager(nullptr);
   manager.setMode(data[0] % 2 ? RuxNet::ClientMode : RuxNet::ServerMode);
   std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
   while (!input.empty())
   {
      const size_t end = input.find('\n');
      const std::string_view line = input.substr(0, end);
      input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
      if (!line.empty() && line[0] == '~')
         manager.advanceTime(U32(std::atoi(std::string(line.substr(1)).c_str())) % 100000);
      else if (line == "!")
         manager.processTick();
      else if (line == "^")
         manager.canPlayBuffer();
      else
         manager.onUserMessage(AsyncPacket::Parse(GameConnectionNumber, line).ToUserMessage());
      if (manager.getClientStream().getWaitingCount() > RuxClientStream::MaxWaitingPackets ||
          manager.getServerStream().getWaitingCount() > RuxClientStream::MaxWaitingPackets)
         std::abort();
   }
   // The buffer checks this input posted run now, so none is left for the next.
   Sim::advanceToTime(Sim::getCurrentTime() + U32(manager.getBufferTime() > 0 ? manager.getBufferTime() : 0) + 1);
   return 0;
}
