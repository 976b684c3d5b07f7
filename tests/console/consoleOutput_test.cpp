// The console printer: consumers, the in-memory log and "console.log".
#include "console/core/consoleInternal.h"
#include "harness/consoleHarness.h"

#include <string>
#include <vector>

namespace
{
// Checks where printed messages go: to consumers, to the log in memory and to "console.log". The
// fixture swaps in this fixed clock, so the dated header in the file can be compared exactly, and
// empties the log so that line counts start at zero. A message reaches consumers whole, while the
// log and the file take it line by line.
void fixedClock(Platform::LocalTime& out)
{
   out = Platform::LocalTime{};
   out.sec = 13;
   out.min = 21;
   out.hour = 14;
   out.month = 7; // August
   out.monthday = 25;
   // Years count from 1900, so 106 is the 2006 of the header.
   out.year = 106;
}

const std::string Header = "//-------------------------- 8/25/2006 -- 14:21:13 -----\r\n";

class ConsoleOutputTest : public morvel::test::ConsoleTest
{
protected:
   ConsoleOutputTest()
   {
      Con::setLogClock(fixedClock);
      Con::clearLog();
   }
   // A null clock takes the fixed one out again, so later tests are not dated by it.
   ~ConsoleOutputTest() override { Con::setLogClock(nullptr); }

   static std::vector<std::string> logLines()
   {
      ConsoleLogEntry* entries;
      U32 count;
      Con::getLog(entries, count);
      std::vector<std::string> lines;
      for (U32 i = 0; i < count; i++)
         lines.push_back(entries[i].mString);
      return lines;
   }

   std::string logFile() const { return tempDir.readFile("console.log"); }
};

TEST_F(ConsoleOutputTest, ConsumersSeeWholeMessagesWhileTheLogSplitsLines)
{
   Con::warnf(ConsoleLogEntry::Script, "a\tb\nc");
   ASSERT_EQ(capture.messages().size(), 1u);
   EXPECT_EQ(capture.messages()[0].text, "a\tb\nc");
   EXPECT_EQ(capture.messages()[0].level, U32(ConsoleLogEntry::Warning));
   // In the log a tab becomes "^" and each line gets an entry; level and type are repeated on
   // every part.
   EXPECT_EQ(logLines(), (std::vector<std::string>{"a^b", "c"}));

   ConsoleLogEntry* entries;
   U32 count;
   Con::getLog(entries, count);
   EXPECT_EQ(entries[0].mLevel, ConsoleLogEntry::Warning);
   EXPECT_EQ(entries[1].mType, ConsoleLogEntry::Script);

   Con::printf("ends with a break\n");
   // The final break opens an empty line of its own, so this message adds two entries to the two
   // already there.
   EXPECT_EQ(logLines().size(), 4u);
   EXPECT_EQ(logLines().back(), "");
}

TEST_F(ConsoleOutputTest, ConsumersRunInOrderAndRemoveTheFirstOccurrence)
{
   // The callbacks are plain function pointers, so their lambdas can capture nothing and need a
   // static to write to.
   static std::vector<std::string> calls;
   calls.clear();
   ConsumerCallback first = [](U32, const char* text) { calls.push_back(std::string("1:") + text); };
   ConsumerCallback second = [](U32, const char* text) { calls.push_back(std::string("2:") + text); };
   Con::addConsumer(first);
   Con::addConsumer(second);
   Con::addConsumer(first);
   Con::printf("x");
   // The list is first, second, first. Removing the earliest match leaves second, first, which is
   // why "y" is seen by 2 before 1.
   Con::removeConsumer(first);
   Con::printf("y");
   Con::removeConsumer(first);
   Con::removeConsumer(second);
   // Removing a consumer that is no longer registered changes nothing.
   Con::removeConsumer(second);
   Con::printf("z");
   EXPECT_EQ(calls, (std::vector<std::string>{"1:x", "2:x", "1:x", "2:y", "1:y"}));
}

TEST_F(ConsoleOutputTest, LongMessagesAreCutAndTheLogCanBeDisabled)
{
   std::string huge(5000, 'q');
   Con::printf("%s", huge.c_str());
   // One place of the line length is kept for the terminator.
   EXPECT_EQ(capture.messages()[0].text.size(), Con::MaxLineLength - 1);

   Con::setBoolVariable("Con::logBufferEnabled", false);
   Con::printf("not kept");
   Con::setBoolVariable("Con::logBufferEnabled", true);
   // Just the cut line is in the log, while the consumers got both messages: the switch affects
   // the log alone.
   EXPECT_EQ(logLines().size(), 1u);
   EXPECT_EQ(capture.messages().size(), 2u);
}

TEST_F(ConsoleOutputTest, TraceIndentsByCallDepth)
{
   gEvalState.traceOn = true;
   gEvalState.pushFrame(StringTable->insert("traced"), nullptr);
   gEvalState.pushFrame(StringTable->insert("traced"), nullptr);
   Con::printf("deep");
   gEvalState.popFrame();
   gEvalState.popFrame();
   gEvalState.traceOn = false;
   // Each of the two frames adds three spaces, six in all.
   EXPECT_EQ(capture.messages()[0].text, "      deep");
}

TEST_F(ConsoleOutputTest, AppendModeDatesTheFirstLineAndKeepsEarlierContent)
{
   tempDir.writeFile("console.log", "earlier\r\n");
   Con::printf("before logging");
   Con::setLogMode(Con::LogAppendPerLine);
   Con::printf("one");
   Con::printf("two\nthree");
   // Text printed before the mode was set is not in the file, and the header is written once,
   // ahead of the first line.
   EXPECT_EQ(logFile(), "earlier\r\n" + Header + "one\r\ntwo\r\nthree\r\n");
}

TEST_F(ConsoleOutputTest, KeepOpenModeStartsANewFile)
{
   tempDir.writeFile("console.log", "old content\r\n");
   Con::setLogMode(Con::LogKeepOpen);
   Con::printf("line\n");
   EXPECT_EQ(logFile(), Header + "line\r\n\r\n");

   // The same mode again changes nothing; adding the history flag later writes no history.
   Con::setLogMode(Con::LogKeepOpen);
   Con::setLogMode(Con::LogKeepOpen | Con::LogWriteHistory);
   // The history flag is dropped because the file is already being logged to in this mode.
   EXPECT_EQ(Con::getLogMode(), U32(Con::LogKeepOpen));
   Con::printf("more");
   EXPECT_EQ(logFile(), Header + "line\r\n\r\nmore\r\n");

   Con::setLogMode(Con::LogOff);
   Con::printf("not logged");
   EXPECT_EQ(logFile(), Header + "line\r\n\r\nmore\r\n");
}

TEST_F(ConsoleOutputTest, HistoryFlagWritesEarlierLinesOnceAfterTheHeader)
{
   Con::printf("early one");
   Con::printf("early\ttwo");
   Con::setLogMode(Con::LogAppendPerLine | Con::LogWriteHistory);
   Con::printf("now");
   Con::printf("later");
   // The earlier lines come in their log form, with "^" for the tab, and "now" appears once
   // although it triggered the writing.
   EXPECT_EQ(logFile(), Header + "early one\r\nearly^two\r\nnow\r\nlater\r\n");
   // The history flag clears itself once used, so "later" does not write the history again.
   EXPECT_EQ(Con::getLogMode(), U32(Con::LogAppendPerLine));
}

TEST_F(ConsoleOutputTest, ClsEmptiesTheLog)
{
   Con::printf("something");
   const char* argv[] = {"cls"};
   Namespace::global()->lookup(StringTable->insert("cls"))->execute(1, argv, &gEvalState);
   EXPECT_TRUE(logLines().empty());
}

TEST_F(ConsoleOutputTest, StripColorCharsKeepsPrintableTextAndLineControls)
{
   // The literal is split because a hex escape takes every hex digit that follows: "\x12b" would
   // be read as one escape. It is an array, since the text is stripped in place.
   char text[] = "\x01"
                 "a\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12"
                 "b\x7f\x80\xff"
                 "c";
   Con::stripColorChars(text);
   EXPECT_STREQ(text, "a\x08\x09\x0a\x0d\x12"
                      "b\x7f"
                      "c");
}
} // namespace
