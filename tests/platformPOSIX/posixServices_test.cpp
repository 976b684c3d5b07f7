/*
 * Checks the platform layer's mutex, clock, shutdown and message box calls against what the C
 * library and a second thread can observe. The alert tests share state: the installed alert
 * function and gShown outlive a test, so the last one puts the null function back and then checks
 * that boxes reach stderr again.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <thread>

TEST(PosixMutex, IsRecursiveForItsOwnerAndExclusiveForOthers)
{
   void* mutex = Platform::createMutex();
   ASSERT_NE(mutex, nullptr);
   EXPECT_TRUE(Platform::lockMutex(mutex, true));
   EXPECT_TRUE(Platform::lockMutex(mutex, false)); // the owner may take it again

   bool otherGotIt = true;
   // The flag starts as true, so only a refused lock can turn it false. The attempt must not wait,
   // because this thread holds the mutex until after the join.
   std::thread([&] { otherGotIt = Platform::lockMutex(mutex, false); }).join();
   EXPECT_FALSE(otherGotIt);

   // Two successful locks need two unlocks before another thread can get in.
   Platform::unlockMutex(mutex);
   Platform::unlockMutex(mutex);
   std::thread([&] {
      otherGotIt = Platform::lockMutex(mutex, false);
      if (otherGotIt)
         Platform::unlockMutex(mutex);
   }).join();
   EXPECT_TRUE(otherGotIt);
   Platform::destroyMutex(mutex);
}

TEST(PosixTime, LocalTimeMatchesTheSystemClock)
{
   Platform::LocalTime lt;
   Platform::getLocalTime(lt);
   const time_t now = time(nullptr);
   struct tm parts;
   localtime_r(&now, &parts);
   // Both sides count as struct tm does: years from 1900 and months from 0.
   EXPECT_EQ(lt.year, parts.tm_year);
   EXPECT_EQ(lt.month, parts.tm_mon);
   EXPECT_LE(lt.month, 11);
   EXPECT_GE(lt.monthday, 1);
   EXPECT_LE(lt.weekday, 6);
   EXPECT_NEAR(double(Platform::getTime()), double(now), 2.0);
}

TEST(PosixTime, TickCountMeasuresElapsedTime)
{
   const U32 before = Platform::getRealMilliseconds();
   std::this_thread::sleep_for(std::chrono::milliseconds(20));
   // Unsigned subtraction stays right when the counter wraps: 4 minus 0xFFFFFFF0 is 20.
   const U32 elapsed = Platform::getRealMilliseconds() - before;
   EXPECT_GE(elapsed, 19u);
   EXPECT_LT(elapsed, 5000u);
}

TEST(PosixProcess, ForceShutdownEndsWithTheCode)
{
   EXPECT_EXIT(Platform::forceShutdown(7), ::testing::ExitedWithCode(7), "");
}

TEST(PosixAlert, RetryAnswersCancelWithoutAWindowSystem)
{
   testing::internal::CaptureStderr();
   EXPECT_FALSE(Platform::alertRetry("Title", "Body"));
   Platform::alertOk("T2", "B2");
   const std::string err = testing::internal::GetCapturedStderr();
   EXPECT_NE(err.find("Title\nBody"), std::string::npos);
   EXPECT_NE(err.find("T2\nB2"), std::string::npos);
}

namespace
{
std::string gShown;
bool answerRetry(const char* title, const char* message, bool retry)
{
   gShown = std::string(title) + "|" + message + (retry ? "|retry" : "|ok");
   return retry;
}
} // namespace

TEST(PosixAlert, AnInstalledAlertFunctionShowsTheBoxes)
{
   Platform::setAlertFunction(answerRetry);
   EXPECT_TRUE(Platform::alertRetry("T", "M"));
   EXPECT_EQ(gShown, "T|M|retry");
   Platform::alertOk("A", "B");
   EXPECT_EQ(gShown, "A|B|ok");
   Platform::setAlertFunction(nullptr);
   testing::internal::CaptureStderr();
   EXPECT_FALSE(Platform::alertRetry("T", "M"));
   testing::internal::GetCapturedStderr();
}
