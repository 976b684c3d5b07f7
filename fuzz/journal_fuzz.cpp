// Plays arbitrary bytes as an event journal: every record must be checked before
// use, and playback must end cleanly on anything damaged.
#include "platform/gameInterface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
/// Touches every byte of every dispatched record, so over-reads show up.
class TouchingGame : public GameInterface
{
public:
   U32 checksum = 0;
   void touch(const Event* e)
   {
      const U8* bytes = reinterpret_cast<const U8*>(e);
      for (U32 i = 0; i < e->size; ++i)
         checksum += bytes[i];
   }
   void processInputEvent(InputEvent* e) override { touch(e); }
   void processMouseMoveEvent(MouseMoveEvent* e) override { touch(e); }
   void processPacketReceiveEvent(PacketReceiveEvent* e) override { touch(e); }
   void processTimeEvent(TimeEvent* e) override { touch(e); }
   void processConsoleEvent(ConsoleEvent* e) override
   {
      touch(e);
      checksum += U32(std::string(e->data).size());
   }
   void processConnectedReceiveEvent(ConnectedReceiveEvent* e) override { touch(e); }
   void processConnectedAcceptEvent(ConnectedAcceptEvent* e) override { touch(e); }
   void processConnectedNotifyEvent(ConnectedNotifyEvent* e) override { touch(e); }
};

/// A plain array, not a std::string: the exit handler that removes the file runs after
/// static objects are destroyed.
char gJournalPath[] = "/tmp/morvel_journal_fuzz_XXXXXX";

const char* journalPath()
{
   static const bool made = [] {
      const int fd = mkstemp(gJournalPath);
      if (fd < 0)
         return false;
      close(fd);
      std::atexit([] { unlink(gJournalPath); });
      return true;
   }();
   return made ? gJournalPath : nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   const char* path = journalPath();
   FILE* out = path ? std::fopen(path, "wb") : nullptr;
   if (!out)
      return 0;
   std::fwrite(data, 1, size, out);
   std::fclose(out);

   TouchingGame game;
   if (!game.playJournal(path, false))
      return 0;
   // Each pass consumes at least one header, so this many passes reach the end.
   for (size_t pass = 0; pass <= size / sizeof(Event) + 1 && game.isJournalReading(); ++pass)
      game.journalProcess();
   if (game.isJournalReading())
      std::abort(); // playback must have ended
   return 0;
}
