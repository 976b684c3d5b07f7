/*
 * Captures console output for tests and makes a script file appear to be running. One console
 * consumer serves all live captures: the first capture adds it, the last removes it, and each
 * message is copied to every capture, so overlapping captures see the same text. RunningFile swaps
 * the current code block and later puts the previous one back, so overlapping instances must end
 * in reverse order of creation.
 */
#include "harness/consoleHarness.h"

#include "console/script/codeBlock.h"
#include "core/stringTable.h"

#include <algorithm>

namespace morvel::test
{
namespace
{
std::vector<ConsoleCapture*>& liveCaptures()
{
   // Local to the function, so the list is built on first use, whatever the order of static
   // initialisation.
   static std::vector<ConsoleCapture*> captures;
   return captures;
}
} // namespace

ConsoleCapture::ConsoleCapture()
{
   if (liveCaptures().empty())
      Con::addConsumer(&ConsoleCapture::consume);
   liveCaptures().push_back(this);
}

ConsoleCapture::~ConsoleCapture()
{
   auto& captures = liveCaptures();
   captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
   if (captures.empty())
      Con::removeConsumer(&ConsoleCapture::consume);
}

void ConsoleCapture::consume(U32 level, const char* line)
{
   for (ConsoleCapture* capture : liveCaptures())
      capture->mMessages.push_back(Message{level, line});
}

std::vector<std::string> ConsoleCapture::texts() const
{
   std::vector<std::string> out;
   for (const Message& message : mMessages)
      out.push_back(message.text);
   return out;
}

bool ConsoleCapture::contains(const std::string& part) const
{
   for (const Message& message : mMessages)
      if (message.text.find(part) != std::string::npos)
         return true;
   return false;
}

//------------------------------------------------------------------------------

ConsoleTest::ConsoleTest()
{
   startConsole();
   tempDir.enter();
}

ConsoleTest::~ConsoleTest()
{
   // Tests that start logging must not leave it on for the next test.
   Con::setLogMode(Con::LogOff);
}
RunningFile::RunningFile(const char* fileName)
   : mBlock(fileName ? new CodeBlock() : nullptr), mPrevious(CodeBlock::smCurrentCodeBlock)
{
   if (mBlock)
      mBlock->name = StringTable->insert(fileName);
   CodeBlock::smCurrentCodeBlock = mBlock;
}

RunningFile::~RunningFile()
{
   // Restored before the delete, so the console's current block does not point at freed memory.
   CodeBlock::smCurrentCodeBlock = mPrevious;
   if (mBlock)
      mBlock->name = nullptr; // it never joined the list of named blocks
   delete mBlock;
}
} // namespace morvel::test
