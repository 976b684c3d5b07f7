// Process entry of the morvel program. Until the application shell exists this is
// a small driver that shows the foundation working: start-up of the core services,
// the event loop through the game interface with ticking objects on game time,
// and journal recording and playback ("-record file" / "-play file").
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "core/tickable.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

#include <cstdio>

namespace
{
void printToTerminal(U32, const char* line)
{
   std::printf("%s\n", line);
}

/// Counts its ticks.
class TickCounter : public ITickable
{
public:
   U32 ticks = 0;
   TickCounter() { setProcessTicks(true); }
   void interpolateTick(F32) override {}
   void processTick() override { ++ticks; }
   void advanceTime(F32) override {}
};

class DriverGame : public GameInterface
{
public:
   TickCounter counter;
   U32 frames = 0;

   void processTimeEvent(TimeEvent* event) override
   {
      Platform::advanceTime(event->elapsedTime);
      ITickable::advanceAll(event->elapsedTime);
      ++frames;
   }
   void processConsoleEvent(ConsoleEvent* event) override { Con::printf("console line: %s", event->data); }
   void processQuitEvent() override { setRunning(false); }

   S32 main(U32 argc, const char** argv) override
   {
      for (U32 i = 1; i + 1 < argc; ++i)
      {
         if (Platform::stricmp(argv[i], "-record") == 0 && !saveJournal(argv[i + 1]))
            Con::errorf("Could not open journal '%s' for writing.", argv[i + 1]);
         if (Platform::stricmp(argv[i], "-play") == 0 && !playJournal(argv[i + 1], true))
            Con::errorf("Could not open journal '%s' for playback.", argv[i + 1]);
      }

      Platform::LocalTime now;
      Platform::getLocalTime(now);
      Con::printf("Morvel foundation driver - %d/%d/%d %02d:%02d:%02d", now.month + 1, now.monthday,
                  now.year + 1900, now.hour, now.min, now.sec);
      for (U32 i = 0; i < argc; ++i)
         Con::printf("argv[%u] = %s", i, StringTable->insert(argv[i]));

      // A scripted run of uneven frames; in playback the journal supplies them instead.
      static const U32 frameTimes[] = {16, 17, 33, 5, 40, 16};
      ConsoleEvent hello;
      hello.setText("echo(\"hello from the event loop\");");
      postEvent(&hello);
      for (U32 frame = 0; isRunning(); ++frame)
      {
         journalProcess();
         if (frame < sizeof(frameTimes) / sizeof(frameTimes[0]))
         {
            TimeEvent time;
            time.elapsedTime = frameTimes[frame];
            postEvent(&time);
         }
         else if (!isJournalReading())
         {
            QuitEvent quit;
            postEvent(&quit);
         }
      }
      Con::printf("%u frames, %u ms of game time, %u ticks of %u ms", frames, Platform::getVirtualMilliseconds(),
                  counter.ticks, ITickable::TickMs);
      return 0;
   }
};
} // namespace

int main(int argc, char** argv)
{
   Con::addConsumer(printToTerminal);
   PlatformAssert::create();
   FrameAllocator::init(FrameAllocator::DefaultSize);
   StringTableClass::create();

   S32 result;
   {
      DriverGame game;
      result = game.main(U32(argc), const_cast<const char**>(argv));
   }

   StringTableClass::destroy();
   FrameAllocator::destroy();
   PlatformAssert::destroy();
   Con::removeConsumer(printToTerminal);
   return result;
}
