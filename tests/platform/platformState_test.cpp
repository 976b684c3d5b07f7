/*
 * Checks two pieces of process-wide platform state: a clock moved only by advanceTime, measured
 * from its starting value, and a quit code that is handed over once.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

TEST(VirtualClock, AdvancesOnlyWhenTold)
{
   const U32 start = Platform::getVirtualMilliseconds();
   Platform::advanceTime(16);
   Platform::advanceTime(1);
   EXPECT_EQ(Platform::getVirtualMilliseconds() - start, 17u);
}

TEST(QuitMessage, IsTakenOnce)
{
   S32 code = -1;
   EXPECT_FALSE(Platform::takeQuitMessage(&code));
   Platform::postQuitMessage(3);
   EXPECT_TRUE(Platform::takeQuitMessage(&code));
   EXPECT_EQ(code, 3);
   EXPECT_FALSE(Platform::takeQuitMessage(&code));
}
