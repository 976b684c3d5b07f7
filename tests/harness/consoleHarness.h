#pragma once
// Reusable pieces for console tests: console start-up, a consumer that captures what
// the console prints, and (with ScratchDir) a temporary working directory.
#include "console/console.h"
#include "harness/consoleStartup.h"
#include "harness/scratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CodeBlock;

namespace morvel::test
{
/// Captures every console message while it lives (whole messages, as consumers see them).
class ConsoleCapture
{
public:
   struct Message
   {
      U32 level;
      std::string text;
   };

   ConsoleCapture();
   ~ConsoleCapture();
   ConsoleCapture(const ConsoleCapture&) = delete;
   ConsoleCapture& operator=(const ConsoleCapture&) = delete;

   const std::vector<Message>& messages() const { return mMessages; }
   /// The texts only, in order.
   std::vector<std::string> texts() const;
   /// True when some message contains `part`.
   bool contains(const std::string& part) const;
   void clear() { mMessages.clear(); }

private:
   static void consume(U32 level, const char* line);
   std::vector<Message> mMessages;
};

/// While it lives, the console sees a script file of that name as running (null: none),
/// as when that file's code calls into the engine.
class RunningFile
{
public:
   explicit RunningFile(const char* fileName);
   ~RunningFile();
   RunningFile(const RunningFile&) = delete;
   RunningFile& operator=(const RunningFile&) = delete;

private:
   CodeBlock* mBlock;
   CodeBlock* mPrevious;
};

/// Fixture: console started, output captured, a temporary working directory entered.
class ConsoleTest : public ::testing::Test
{
protected:
   ConsoleTest();
   ~ConsoleTest() override;

   ScratchDir tempDir;
   ConsoleCapture capture;
};
} // namespace morvel::test
