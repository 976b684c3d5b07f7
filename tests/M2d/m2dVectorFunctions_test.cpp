// The scene engine's script functions: version and 2D vector texts, with their
// warnings for vectors of fewer than two elements; and the element lists they read.
#include "M2d/scene/m2dStringElements.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Needs only the console: the functions take and return text, so no scene or window is set up.
class M2dVectorFunctionsTest : public morvel::test::ConsoleTest
{
};

TEST_F(M2dVectorFunctionsTest, Results)
{
   struct Case
   {
      const char* call;
      const char* result;
   };
   // Vectors come back with six decimals, single numbers in short form. Spaces, tabs and line
   // breaks all separate elements, elements past the second are ignored, and text that is no
   // number counts as 0. Angles start at "0 -1", which is up with y pointing down, and grow
   // clockwise: "1 0" is 90. The rectangle takes the smaller x and y first, so "5 1" and "2 7"
   // give 2 1 5 7.
   const Case cases[] = {
      {"getM2DVersion()", "v1.1.0"},
      {"m2dVectorAdd(\"1 2\", \"3 4\")", "4.000000 6.000000"},
      {"m2dVectorAdd(\"  1\\t2 9\", \"3\\n4\")", "4.000000 6.000000"},
      {"m2dVectorSub(\"1 2\", \"3 5\")", "-2.000000 -3.000000"},
      {"m2dVectorMult(\"1 2\", \"3 4\")", "3.000000 8.000000"},
      {"m2dVectorScale(\"1 2\", 2.5)", "2.500000 5.000000"},
      {"m2dVectorScale(\"1 2\", \"half\")", "0.000000 0.000000"},
      {"m2dVectorNormalise(\"0 0\")", "0.000000 0.000000"},
      {"m2dVectorNormalise(\"3 4\")", "0.600000 0.800000"},
      {"m2dVectorDot(\"1 2\", \"3 4\")", "11"},
      {"m2dVectorDistance(\"1 1\", \"4 5\")", "5"},
      {"m2dVectorLength(\"3 -4\")", "5"},
      {"m2dAngleBetween(\"0 0\", \"0 -1\")", "0"},
      {"m2dAngleBetween(\"0 0\", \"1 0\")", "90"},
      {"m2dAngleBetween(\"0 0\", \"0 1\")", "180"},
      {"m2dAngleBetween2(\"1 0\", \"0 1\")", "90"},
      {"m2dAngleBetween2(\"0 1\", \"1 0\")", "-90"},
      {"m2dRectNormalise(\"5 1\", \"2 7\")", "2.000000 1.000000 5.000000 7.000000"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      // Run as a script expression, so the text conversion of the result is tested along with the
      // function.
      EXPECT_STREQ(Con::evaluatef("return %s;", c.call), c.result);
   }
}

// A function that returns a vector or rectangle answers a refusal with empty text, one that
// returns a number with "0", which a script cannot tell from a true zero without the warning.
TEST_F(M2dVectorFunctionsTest, VectorsOfFewerThanTwoElementsAreRefused)
{
   struct Case
   {
      const char* call;
      const char* result;
      const char* warning;
   };
   const Case cases[] = {
      {"m2dVectorAdd(\"1\", \"3 4\")", "", "m2dVectorAdd() - Invalid number of parameters!"},
      {"m2dVectorSub(\"1 2\", \"  \")", "", "m2dVectorSub() - Invalid number of parameters!"},
      {"m2dVectorMult(\"1\", \"3 4\")", "", "m2dVectorMult() - Invalid number of parameters!"},
      {"m2dVectorScale(\"1\", 2)", "", "m2dVectorScale() - Invalid number of parameters!"},
      {"m2dVectorNormalise(\"\")", "", "m2dVectorNormalise() - Invalid number of parameters!"},
      {"m2dVectorDot(\"1\", \"3 4\")", "0", "m2dVectorDot() - Invalid number of parameters!"},
      {"m2dVectorDistance(\"1 2\", \"3\")", "0", "m2dVectorDistance() - Invalid number of parameters!"},
      {"m2dVectorLength(\"7\")", "0", "m2dVectorLength() - Invalid number of parameters!"},
      {"m2dAngleBetween(\"1\", \"3 4\")", "0", "m2dAngleBetween() - Invalid number of parameters!"},
      {"m2dAngleBetween2(\"1 2\", \"3\")", "0", "m2dAngleBetween() - Invalid number of parameters!"},
      {"m2dRectNormalise(\"1\", \"3 4\")", "", "m2dRectNormalise() - Invalid number of parameters!"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      // Cleared for each call, or the warning of an earlier case could satisfy this one.
      capture.clear();
      EXPECT_STREQ(Con::evaluatef("return %s;", c.call), c.result);
      EXPECT_TRUE(capture.contains(c.warning));
   }
}

TEST_F(M2dVectorFunctionsTest, ElementLists)
{
   struct Case
   {
      const char* text;
      U32 count;
      const char* elements[3];
   };
   // Leading separators are skipped and a trailing one adds nothing, but two in a row inside the
   // text enclose an empty element, so "1  2" has three.
   const Case cases[] = {
      {"1 2", 2, {"1", "2", ""}},
      {"1 2 ", 2, {"1", "2", ""}},
      {"1  2", 3, {"1", "", "2"}},
      {"  1\t2\n3", 3, {"1", "2", "3"}},
      {"", 0, {"", "", ""}},
      {" \t", 0, {"", "", ""}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(m2dGetStringElementCount(c.text), c.count);
      // Runs past the count on purpose: an index with no element gives empty text.
      for (U32 i = 0; i < 3; ++i)
         EXPECT_STREQ(m2dGetStringElement(c.text, i), c.elements[i]);
   }
   // The third element, -2e1, is read with its exponent as -20.
   EXPECT_EQ(m2dGetStringElementF32("0.5 x -2e1", 2), -20.0f);
   EXPECT_EQ(m2dGetStringElementF32("0.5 x", 1), 0.0f);

   // An element longer than the shared buffer is cut, not overflowed.
   const std::string longElement(3000, '7');
   // 1023 characters and the terminator fill 1024 bytes. The result is copied into a string at
   // once, as a later call reuses the buffer.
   EXPECT_EQ(std::string(m2dGetStringElement(("1 " + longElement).c_str(), 1)).size(), 1023u);
}
} // namespace
