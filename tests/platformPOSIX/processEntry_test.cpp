// The process entry's command-line split, the quit path through the platform's
// per-pass step, and the time manager's events.
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platform/timeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(CommandLine, SplitsAtWhiteSpaceAndQuotesMeanNothing)
{
   struct Case
   {
      std::vector<const char*> argv;
      std::vector<std::string> expected;
   } cases[] = {
      {{"/bin/my game", "-a  \"b c\""}, {"/bin/my game", "-a", "\"b", "c\""}},
      {{"morvel", " x\ty\n\v\f\rz ", "", "   "}, {"morvel", "x", "y", "z"}},
      {{"morvel", "one", "two"}, {"morvel", "one", "two"}},
      {{"morvel"}, {"morvel"}},
   };
   for (const Case& c : cases)
      EXPECT_EQ(Platform::splitCommandLine(int(c.argv.size()), c.argv.data()), c.expected);
}

/// Records the events it is given.
class RecordingGame : public GameInterface
{
public:
   std::vector<U32> times;
   U32 quits = 0;
   void processTimeEvent(TimeEvent* event) override { times.push_back(event->elapsedTime); }
   void processQuitEvent() override { ++quits; }
};

TEST(PlatformProcess, APostedQuitBecomesOneQuitEvent)
{
   RecordingGame game;
   Platform::process();
   EXPECT_EQ(game.quits, 0u);
   Platform::postQuitMessage(0);
   EXPECT_FALSE(Platform::pumpMessages());
   EXPECT_TRUE(Platform::pumpMessages());
   Platform::postQuitMessage(0);
   Platform::process();
   Platform::process();
   EXPECT_EQ(game.quits, 1u);
}

S64 gCounter = 0;
S64 fakeCounter()
{
   return gCounter;
}

TEST(TimeManager, PostsWholeMillisecondsAndCarriesTheFraction)
{
   RecordingGame game;
   gCounter = 0;
   TimeManager::setCounter(fakeCounter, 10000); // ten ticks per millisecond
   for (S64 tick : {6, 9, 12, 20, 20, 115})
   {
      gCounter = tick;
      TimeManager::process();
   }
   TimeManager::setCounter(nullptr, 0);
   // 0.6 and 0.9 ms post nothing; 1.2 posts 1 (0.2 carried); 2.0 posts 1 (0.0
   // carried); no time, nothing; 11.5 posts 9 (0.5 carried).
   EXPECT_EQ(game.times, (std::vector<U32>{1, 1, 9}));
}

TEST(TimeManager, AFixedStepPostsAFrameAtEveryPassAndRealTimeResumesFromItsEnd)
{
   RecordingGame game;
   gCounter = 0;
   TimeManager::setCounter(fakeCounter, 10000);
   TimeManager::setFixedStep(16);
   for (int pass = 0; pass < 3; ++pass)
      TimeManager::process();   // the clock does not move
   gCounter = 500;               // 50 ms of real time under the fixed step
   TimeManager::setFixedStep(0);
   TimeManager::process();
   gCounter = 530;
   TimeManager::process();
   TimeManager::setCounter(nullptr, 0);
   EXPECT_EQ(game.times, (std::vector<U32>{16, 16, 16, 3}));
}
} // namespace
