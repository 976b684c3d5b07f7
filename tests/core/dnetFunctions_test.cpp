// The script switch of the connection protocol's packet log.
#include "core/dnet.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

namespace
{
TEST(DNetSetLogging, TakesTheTruthOfItsArgument)
{
   morvel::test::startConsole();
   morvel::test::ConsoleCapture capture;
   // Arguments are pasted into script source, so the strings carry their own quotes. Text other
   // than a true word or a number counts as false, as "yes" shows.
   const struct
   {
      const char* argument;
      bool logging;
   } cases[] = {{"\"TRUE\"", true}, {"0", false}, {"0.5", true}, {"\"false\"", false}, {"\"yes\"", false}};
   for (const auto& c : cases)
   {
      Con::evaluate((std::string("DNetSetLogging(") + c.argument + ");").c_str());
      EXPECT_EQ(ConnectionProtocol::isLogging(), c.logging) << c.argument;
   }
   ConnectionProtocol::setLogging(true);
   // Logging is on beforehand, so a call with a surplus argument that still took the 0 would show
   // up as a change.
   Con::evaluate("DNetSetLogging(0, 1);");
   EXPECT_TRUE(ConnectionProtocol::isLogging());
   EXPECT_TRUE(capture.contains("usage: (bool enabled)"));
   ConnectionProtocol::setLogging(false);
}
} // namespace
