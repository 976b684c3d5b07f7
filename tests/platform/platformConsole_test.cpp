// The platform services that report through the running console.
#include "harness/consoleHarness.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// The real console decides; only the box and the exit are recorded.
class BoxRecorder : public PlatformAssert
{
public:
   // Holds boxes and exits in the order they happen. The console and disable checks are not
   // overridden, so the base class answers them from the running console.
   std::vector<std::string> steps;
   bool displayMessageBox(const char* title, const char*, bool) override
   {
      steps.push_back(std::string("box:") + title);
      return false;
   }

protected:
   // Returns to the caller, so the test process outlives a fatal assertion.
   void exitProcess(S32 code) override { steps.push_back("exit:" + std::to_string(code)); }
};

struct ConsoleAssertFixture : ::testing::Test
{
   BoxRecorder* handler = new BoxRecorder;
   void SetUp() override
   {
      // The console has to run before an assertion is raised, because the handler prints to it and
      // reads the disable variable from it.
      morvel::test::startConsole();
      PlatformAssert::destroy();
      PlatformAssert::create(handler);
   }
   void TearDown() override
   {
      // The variable belongs to the console, not to the handler, so replacing the handler would
      // not reset it. Left true, it would suppress the box that the first test expects.
      Con::setBoolVariable("$FP::DisableAsserts", false);
      PlatformAssert::destroy();
   }
};
} // namespace

TEST_F(ConsoleAssertFixture, FatalIsvPrintsAnErrorThenShowsTheBoxThenExits)
{
   morvel::test::ConsoleCapture capture;
   PlatformAssert::processAssert(PlatformAssert::FatalISV, "a.cpp", 12, "broken");
   // Exactly one console line is expected. It joins the box title and the message with a space,
   // while the box title has the location alone.
   ASSERT_EQ(capture.messages().size(), 1u);
   EXPECT_EQ(capture.messages()[0].level, U32(ConsoleLogEntry::Error));
   EXPECT_EQ(capture.messages()[0].text, "Fatal-ISV: (a.cpp @ 12) broken");
   EXPECT_EQ(handler->steps, (std::vector<std::string>{"box:Fatal-ISV: (a.cpp @ 12)", "exit:1"}));
}

TEST_F(ConsoleAssertFixture, DisableAssertsExitsWithoutABox)
{
   // Set through the script variable, so the test covers the handler's own lookup and not an
   // overridden answer.
   Con::setBoolVariable("$FP::DisableAsserts", true);
   PlatformAssert::processAssert(PlatformAssert::FatalISV, "a.cpp", 12, "broken");
   EXPECT_EQ(handler->steps, std::vector<std::string>{"exit:1"});
}

TEST_F(ConsoleAssertFixture, WarningsArePrintedAsWarnings)
{
   morvel::test::ConsoleCapture capture;
   PlatformAssert::processAssert(PlatformAssert::Warning, "w.cpp", 3, "careful");
   ASSERT_EQ(capture.messages().size(), 1u);
   EXPECT_EQ(capture.messages()[0].level, U32(ConsoleLogEntry::Warning));
   EXPECT_EQ(capture.messages()[0].text, "Warning: (w.cpp @ 3) careful");
   // Neither a box nor an exit follows a warning, even with a live console.
   EXPECT_TRUE(handler->steps.empty());
}

TEST(FreeMemoryDump, PrintsOnlyTheTotalsLine)
{
   morvel::test::startConsole();
   morvel::test::ConsoleCapture capture;
   Platform::freeMemoryDump();
   // Compares the complete list of captured lines, so any additional line of output would fail the
   // test.
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Total free blocks: 0  Max Depth: 0  Min Depth: 1000  Average Depth: 0.000000"});
}
