// The string value stack: building text in place, argument frames, and the
// buffers engine functions receive.
#include "console/script/stringStack.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
void pushArg(StringValueStack& s, const char* text)
{
   s.setStringValue(text);
   s.advanceChar(0);
}
}

TEST(InterpStringStack, AdvanceRewindJoinsAndCompareResets)
{
   StringValueStack s;
   s.setStringValue("5");
   s.advance();
   s.setStringValue("x");
   s.rewind();
   EXPECT_STREQ(s.getStringValue(), "5x");
   EXPECT_EQ(s.getLength(), 2u);

   s.advanceChar('_');
   s.setStringValue("1");
   s.rewind();
   EXPECT_STREQ(s.getStringValue(), "5x_1");

   s.advanceChar(0);
   s.setStringValue("5X_1");
   EXPECT_TRUE(s.compare());
   EXPECT_STREQ(s.getStringValue(), "");
}

TEST(InterpStringStack, RewindTerminateDropsNewerString)
{
   StringValueStack s;
   s.setStringValue("keep");
   s.advance();
   s.setStringValue("drop");
   s.rewindTerminate();
   EXPECT_STREQ(s.getStringValue(), "keep");
}

TEST(InterpStringStack, FramesPassAtMostTwentyArgumentsAndNest)
{
   StringValueStack s;
   const char* argv[StringValueStack::MaxArgs + 1];
   S32 argc = 0;

   s.pushFrame();
   for (int i = 0; i < 25; i++)
      pushArg(s, std::to_string(i).c_str());
   s.getArgcArgv("f", &argc, argv);
   EXPECT_EQ(argc, 21);
   EXPECT_STREQ(argv[0], "f");
   EXPECT_STREQ(argv[20], "19");

   // A 20-argument call inside another call's argument list leaves the outer intact.
   s.pushFrame();
   pushArg(s, "outer1");
   s.pushFrame();
   for (int i = 0; i < 20; i++)
      pushArg(s, "in");
   s.getArgcArgv("inner", &argc, argv);
   EXPECT_EQ(argc, 21);
   s.setStringValue("result");
   s.advanceChar(0);
   s.getArgcArgv("outer", &argc, argv);
   ASSERT_EQ(argc, 3);
   EXPECT_STREQ(argv[1], "outer1");
   EXPECT_STREQ(argv[2], "result");
   EXPECT_EQ(s.frameCount(), 0u);
   EXPECT_EQ(s.startCount(), 0u);
}

TEST(InterpStringStack, CallbackArgumentsSurviveGrowthAndNestedText)
{
   StringValueStack s;
   const char* argv[StringValueStack::MaxArgs + 1];
   S32 argc = 0;
   s.pushFrame();
   pushArg(s, "first");
   pushArg(s, "second");
   ArgumentFrame frame;
   s.closeArguments(&frame);
   s.argumentVector(frame, "cb", &argc, argv);

   const StringValueStack::CallbackMark saved = s.enterCallback(frame);
   // Nested script builds text and forces the buffer to grow many times over.
   std::string big(100000, 'z');
   s.setStringValue(big.c_str());
   char* ret = s.getReturnBuffer(100);
   EXPECT_NE(ret, argv[1]);
   EXPECT_STREQ(argv[1], "first");
   EXPECT_STREQ(argv[2], "second");
   s.leaveCallback(saved);
   s.setStringValue(argv[2]);
   EXPECT_STREQ(s.getStringValue(), "second");
   s.releaseRetired();
}

TEST(InterpStringStack, SmallReturnBufferLiesPastTheArgumentBuffers)
{
   // An engine function given argument-buffer texts reads them while it writes its result.
   StringValueStack s;
   char* first = s.getArgBuffer(16);
   std::strcpy(first, "first");
   char* second = s.getArgBuffer(16);
   std::strcpy(second, "second");
   char* result = s.getReturnBuffer(64);
   std::snprintf(result, 64, "%s and %s, written at length", first, second);
   EXPECT_STREQ(first, "first");
   EXPECT_STREQ(second, "second");
   s.setStringValue(result);
   EXPECT_STREQ(s.getStringValue(), "first and second, written at length");
}

TEST(InterpStringStack, NumberLeftAsCurrentStringReadsTheSameAfterCallback)
{
   // With arguments the callback builds beyond them and the number's text is kept; without,
   // the current string is where it builds, found empty.
   const char* const arguments[] = {"arg", nullptr};
   for (const char* argument : arguments)
   {
      StringValueStack s;
      s.setIntValue(42);
      s.pushFrame();
      if (argument)
         s.pushArgumentText(argument, U32(std::strlen(argument)), nullptr);
      ArgumentFrame frame;
      s.closeArguments(&frame);
      EXPECT_EQ(frame.firstSource, nullptr); // no variable pushed it
      const StringValueStack::CallbackMark saved = s.enterCallback(frame);
      EXPECT_STREQ(s.getStringValue(), "");
      if (argument)
      {
         s.setStringValue(std::string(5000, 'z').c_str());
         s.getReturnBuffer(100);
      }
      s.leaveCallback(saved);
      EXPECT_STREQ(s.getStringValue(), argument ? "42" : "") << (argument ? argument : "no argument");
      s.releaseRetired();
   }
}

TEST(InterpStringStack, OverflowIsFlaggedNotWritten)
{
   StringValueStack s;
   for (int i = 0; i < StringValueStack::MaxStackDepth + 10; i++)
      s.advance();
   EXPECT_TRUE(s.overflowed());
   EXPECT_EQ(s.startCount(), U32(StringValueStack::MaxStackDepth));
   s.unwindTo(0, 0, 0);
   s.clearOverflow();
   EXPECT_FALSE(s.overflowed());
}

TEST(InterpStringStack, ArgBuffersAreDistinct)
{
   char* a = Con::getIntArg(-5);
   char* b = Con::getFloatArg(0.5);
   EXPECT_STREQ(a, "-5");
   EXPECT_STREQ(b, "0.5");
   gStringStack.resetArgBuffer();
}

TEST(InterpStringStack, EachFlagOfAKnownNumberIsABitOfItsOwnInItsFlagsByte)
{
   // What the stack tells by several flags at once relies on this; a layout change that moves
   // a flag out of the byte would leave its masks empty.
   const U8 flags[] = {
      flagsOfModel([](KnownNumber& model) { model.known = true; }),
      flagsOfModel([](KnownNumber& model) { model.pending = true; }),
      flagsOfModel([](KnownNumber& model) { model.terminated = true; }),
      flagsOfModel([](KnownNumber& model) { model.fromVariable = true; }),
      flagsOfModel([](KnownNumber& model) { model.isFloat = true; }),
      flagsOfModel([](KnownNumber& model) { model.sized = true; }),
      flagsOfModel([](KnownNumber& model) { model.isName = true; }),
   };
   U8 seen = 0;
   for (const U8 flag : flags)
   {
      EXPECT_EQ(flag & (flag - 1), 0) << int(flag);
      EXPECT_NE(flag, 0);
      EXPECT_EQ(seen & flag, 0) << int(flag);
      seen |= flag;
   }
   EXPECT_EQ(flagsOfModel([](KnownNumber&) {}), 0);
}
