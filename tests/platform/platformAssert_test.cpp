/*
 * Drives the assertion handler through its overridable steps and checks which of them run, and in
 * what order, for each severity. A recording handler answers the questions about console, disabled
 * asserts and retry from plain fields, and logs boxes and exits without performing them. Because
 * its exit returns, processAssert returns as well and the tests can look at the state afterwards.
 * The handler is global, so each test replaces it at the start and destroys it at the end.
 */
#include "platform/platform.h"
#include "platform/platformAssert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// Records what the handler does instead of showing boxes or exiting.
class RecordingAssert : public PlatformAssert
{
public:
   // This field and the next two are the answers the overrides give. The defaults mean no console,
   // asserts enabled and no retry, so a test sets only what it changes.
   bool console = false;
   bool disabled = false;
   bool retryAnswer = false;
   // Boxes and exits share one list, so their order can be checked as well as their number.
   std::vector<std::string> steps;
   // Sampled while the box is up, since processing() is false again by the time processAssert
   // returns.
   bool processingDuringBox = false;
   std::string lastMessage;

   bool displayMessageBox(const char* title, const char* message, bool retry) override
   {
      processingDuringBox = PlatformAssert::processing();
      lastMessage = message;
      steps.push_back(std::string(retry ? "retry-box:" : "ok-box:") + title);
      return retryAnswer;
   }

protected:
   bool consoleActive() override { return console; }
   bool assertsDisabled() override { return disabled; }
   void exitProcess(S32 code) override { steps.push_back("exit:" + std::to_string(code)); }
};

struct AssertFixture : ::testing::Test
{
   RecordingAssert* handler = new RecordingAssert;
   void SetUp() override
   {
      // Without this, create would ignore the new handler whenever an earlier test or start-up
      // code had left one in place.
      PlatformAssert::destroy();
      PlatformAssert::create(handler);
   }
   void TearDown() override { PlatformAssert::destroy(); }
};
} // namespace

TEST_F(AssertFixture, FatalIsvShowsAnOkBoxThenExits)
{
   handler->console = true;
   EXPECT_TRUE(PlatformAssert::processAssert(PlatformAssert::FatalISV, "a.cpp", 12, "broken"));
   ASSERT_EQ(handler->steps.size(), 2u);
   // The title carries severity, file and line; the message is passed separately and ends up in
   // lastMessage.
   EXPECT_EQ(handler->steps[0], "ok-box:Fatal-ISV: (a.cpp @ 12)");
   EXPECT_EQ(handler->steps[1], "exit:1");
   EXPECT_TRUE(handler->processingDuringBox);
   EXPECT_FALSE(PlatformAssert::processing());
}

TEST_F(AssertFixture, DisabledAssertsExitWithoutABox)
{
   handler->disabled = true;
   PlatformAssert::processAssert(PlatformAssert::Fatal, "a.cpp", 1, "x");
   ASSERT_EQ(handler->steps.size(), 1u);
   EXPECT_EQ(handler->steps[0], "exit:1");
}

TEST_F(AssertFixture, FatalOffersRetryAndContinuesOnRetry)
{
   handler->retryAnswer = true;
   EXPECT_TRUE(PlatformAssert::processAssert(PlatformAssert::Fatal, "b.cpp", 2, "y"));
   ASSERT_EQ(handler->steps.size(), 1u);
   EXPECT_EQ(handler->steps[0], "retry-box:Fatal: (b.cpp @ 2)");

   handler->retryAnswer = false;
   PlatformAssert::processAssert(PlatformAssert::Fatal, "b.cpp", 2, "y");
   // The list still holds the box from the first call, so only its last entry is checked.
   EXPECT_EQ(handler->steps.back(), "exit:1");
}

TEST_F(AssertFixture, WarningsNeverShowABoxOrExit)
{
   PlatformAssert::processAssert(PlatformAssert::Warning, "w.cpp", 3, "quiet");
   EXPECT_TRUE(handler->steps.empty());

   // An active console changes where a warning goes, but must still not lead to a box.
   handler->console = true;
   PlatformAssert::processAssert(PlatformAssert::Warning, "w.cpp", 3, "loud");
   EXPECT_TRUE(handler->steps.empty());
   EXPECT_FALSE(PlatformAssert::processing());
}

TEST_F(AssertFixture, UnknownCharSetIsAFatalAssertionAndNamesNothing)
{
   EXPECT_STREQ(getCharSetName(18), "baltic");
   EXPECT_TRUE(handler->steps.empty());
   // The nearest ids outside the valid range, which runs from 0 to 18.
   for (S32 id : {-1, 19})
   {
      handler->steps.clear();
      EXPECT_STREQ(getCharSetName(id), "") << id;
      ASSERT_EQ(handler->steps.size(), 2u) << id;
      // Only the start of the title and part of the file name are checked, so the test survives a
      // change of directory or line number in the source.
      EXPECT_EQ(handler->steps[0].rfind("ok-box:Fatal-ISV: (", 0), 0u) << handler->steps[0];
      EXPECT_NE(handler->steps[0].find("platformString"), std::string::npos) << handler->steps[0];
      EXPECT_EQ(handler->lastMessage, "getCharSetName - unknown charset! Update table in platformString!");
   }
}

TEST(PlatformAssertNoHandler, ReportsToStandardOutput)
{
   PlatformAssert::destroy();
   testing::internal::CaptureStdout();
   EXPECT_TRUE(PlatformAssert::processAssert(PlatformAssert::FatalISV, "c.cpp", 9, "gone"));
   // With no handler there is no box and no exit: title and message go out as one line after a
   // leading newline.
   EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nFatal-ISV: (c.cpp @ 9) gone\n");
   EXPECT_FALSE(PlatformAssert::processing());
}

TEST(PlatformAssertNoHandler, CreateKeepsAnExistingHandler)
{
   PlatformAssert::destroy();
   auto* first = new RecordingAssert;
   PlatformAssert::create(first);
   RecordingAssert second;
   PlatformAssert::create(&second); // ignored: a handler exists
   PlatformAssert::processAssert(PlatformAssert::Fatal, "d.cpp", 1, "z");
   // The existing handler got the call: a box, then an exit, because its retry answer is false by
   // default. Its steps must be read before destroy.
   EXPECT_EQ(first->steps.size(), 2u);
   EXPECT_TRUE(second.steps.empty());
   PlatformAssert::destroy();
}
