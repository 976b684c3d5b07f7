// Console loggers: level filtering, whole messages, attach and detach.
#include "console/core/consoleLogger.h"
#include "core/stringTable.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

using morvel::test::ConsoleTest;

namespace
{
// Starts loggers on files in the test directory, prints through the console and compares the files
// byte for byte. A logger attaches while processing its arguments, takes its level from the
// "level" field and writes until it is detached or destroyed.
void startLogger(ConsoleLogger& logger, const char* file, const char* level)
{
   const char* args[] = {file};
   ASSERT_TRUE(logger.processArguments(1, args));
   logger.setModStaticFields(true);
   logger.setDataField(StringTable->insert("level"), nullptr, level);
}
}

class ConsoleLoggerTest : public ConsoleTest
{
};

TEST_F(ConsoleLoggerTest, WritesOnlyItsLevelAndWholeMessages)
{
   {
      ConsoleLogger warnings;
      startLogger(warnings, "warnings.log", "Warning");
      ConsoleLogger normal;
      startLogger(normal, "normal.log", "normal");
      Con::printf("plain line");
      Con::warnf("first\nsecond");
      Con::errorf("an error");
      EXPECT_TRUE(warnings.detach());
   }
   // The level must match exactly: the error is more severe, yet it is absent here. A break inside
   // a message stays "\n", and just the end of the message gets "\r\n".
   EXPECT_EQ(tempDir.readFile("warnings.log"), "first\nsecond\r\n");
   EXPECT_EQ(tempDir.readFile("normal.log"), "plain line\r\n");
}

TEST_F(ConsoleLoggerTest, AttachOnceDetachOnce)
{
   ConsoleLogger logger;
   startLogger(logger, "twice.log", "normal");
   // The logger is already attached, so this succeeds without a second registration; otherwise
   // "once" would be written twice.
   EXPECT_TRUE(logger.attach());
   Con::printf("once");
   EXPECT_TRUE(logger.detach());
   EXPECT_FALSE(logger.detach());
   Con::printf("not logged");
   EXPECT_EQ(tempDir.readFile("twice.log"), "once\r\n");
}

TEST_F(ConsoleLoggerTest, CreationNeedsAFileName)
{
   ConsoleLogger logger;
   EXPECT_FALSE(logger.processArguments(0, nullptr));
   EXPECT_FALSE(logger.attach());
   EXPECT_TRUE(capture.contains("ConsoleLogger failed to attach: no filename supplied."));
}

TEST_F(ConsoleLoggerTest, AppendKeepsEarlierContent)
{
   {
      // The scope destroys the first logger, and so ends its writing, before the second opens the
      // same file.
      ConsoleLogger first;
      startLogger(first, "kept.log", "normal");
      Con::printf("one");
   }
   ConsoleLogger second;
   // The second argument asks for appending; the earlier line "one" survives because of it.
   const char* args[] = {"kept.log", "true"};
   ASSERT_TRUE(second.processArguments(2, args));
   Con::printf("two");
   second.detach();
   EXPECT_EQ(tempDir.readFile("kept.log"), "one\r\ntwo\r\n");
}

TEST_F(ConsoleLoggerTest, RefusesFilesOutsideTheGameTree)
{
   for (const char* name : {"../outside.log", "/tmp/absolute.log"})
   {
      ConsoleLogger logger;
      const char* args[] = {name};
      // Processing succeeds even though the file is refused, so isAttached is what tells the
      // outcome.
      EXPECT_TRUE(logger.processArguments(1, args));
      EXPECT_FALSE(logger.isAttached()) << name;
   }
   EXPECT_TRUE(capture.contains("ConsoleLogger failed to attach: ../outside.log"));
}
