// The math script functions: called through the console as scripts call them, and
// from script text.
#include "harness/consoleHarness.h"
#include "math/mMath.h"
#include "platform/platformCPU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Lets a test change the random generator, the processor description and the installed math
// routines, which are globals shared with the other tests. The first two are saved when the
// fixture is built and put back when it is destroyed; the routine table is simply reset to the
// plain set.
class MathFunctionsTest : public morvel::test::ConsoleTest
{
protected:
   ~MathFunctionsTest() override
   {
      gRandGen.setSeed(mSavedRandomState);
      gProcessor = mSavedProcessor;
      Math::installC();
   }

   // argv[0] is the function's name, as in a script call, so argc is one more than the number of
   // arguments.
   static std::string call(std::vector<const char*> argv) { return Con::execute(S32(argv.size()), argv.data()); }
   // Reading stops at the first word that is not a number, so callers check the size before they
   // index the result.
   static std::vector<F32> numbers(const std::string& text)
   {
      std::vector<F32> out;
      std::istringstream in(text);
      for (F32 value; in >> value;)
         out.push_back(value);
      return out;
   }

   // These initialisers run while the fixture is constructed, before the test body can change
   // either global.
   S32 mSavedRandomState = gRandGen.getState();
   Processor mSavedProcessor = gProcessor;
};

TEST_F(MathFunctionsTest, VectorMatrixBoxAndGeneralResults)
{
   // Results are compared as text, so the printing is tested as well: 1.5707963 comes back as
   // 1.5708. A transform is seven numbers, being position, axis and angle. MatrixCreate takes its
   // angle in degrees and returns radians, 90 becoming 1.5708. MatrixMulPoint adds the position, 1
   // 1 1 becoming 2 3 4, while MatrixMulVector leaves it out. The solvers print the number of
   // roots first, then the roots in rising order: x^2 - 3x + 2 gives "2 1 2".
   struct Case
   {
      std::vector<const char*> argv;
      const char* expected;
   } cases[] = {
      {{"VectorAdd", "1 2 3", "4 5 6"}, "5 7 9"},
      {{"VectorAdd", "1", "2 3"}, "3 3 0"},  // missing numbers are 0
      {{"VectorAdd", "x", "1 2 3 4"}, "1 2 3"},
      {{"VectorSub", "1 2 3", "4 5 6"}, "-3 -3 -3"},
      {{"VectorScale", "1 2 3", "-2"}, "-2 -4 -6"},
      {{"VectorNormalize", "3 4"}, "0.6 0.8 0"},
      {{"VectorNormalize", "0 0 0"}, "0 0 0"},
      {{"VectorDot", "1 2 3", "4 5 6"}, "32"},
      {{"VectorCross", "1 0 0", "0 1 0"}, "0 0 1"},
      {{"VectorCross", "0 1 0", "1 0 0"}, "0 0 -1"},
      {{"VectorDist", "1 1 1", "4 5 1"}, "5"},
      {{"VectorLen", "3 4 12"}, "13"},
      {{"VectorOrthoBasis", "0 0 1 0"}, "1 0 0 0 1 0 0 0 1"},
      {{"MatrixCreate", "1 2 3", "0 0 1 90"}, "1 2 3 0 0 1 1.5708"},
      {{"MatrixCreateFromEuler", "0 0 0"}, "0 0 0 1 0 0 0"},
      {{"MatrixCreateFromEuler", "0 0 1.5707963"}, "0 0 0 0 -0 -1 1.5708"},
      {{"MatrixMulPoint", "1 2 3 0 0 1 0", "1 1 1"}, "2 3 4"},
      {{"MatrixMulVector", "1 2 3 0 0 1 0", "1 1 1"}, "1 1 1"},
      {{"MatrixMultiply", "1 2 3 0 0 1 0", "4 5 6 0 0 1 0"}, "5 7 9 1 0 0 0"},
      {{"getBoxCenter", "0 0 0 2 4 6"}, "1 2 3"},
      {{"getBoxCenter", "-2 -2"}, "-1 -1 0"},
      {{"mSolveQuadratic", "1", "-3", "2"}, "2 1 2"},
      {{"mSolveQuadratic", "0", "0", "1"}, "0 0 0"},  // unused roots print as 0
      {{"mSolveCubic", "1", "-6", "11", "-6"}, "3 1 2 3"},
      {{"mSolveQuartic", "1", "0", "-5", "0", "4"}, "4 -2 -1 1 2"},
      {{"mFloor", "-1.5"}, "-2"},
      {{"mFloor", "1e20"}, "2147483647"},  // beyond the integer range: clamped
      {{"mFloor", "1e400"}, "2147483647"},
      {{"mCeil", "1.2"}, "2"},
      {{"mCeil", "-1e20"}, "-2147483648"},
      {{"mFloatLength", "3.14159", "2"}, "3.14"},
      {{"mFloatLength", "2.75", "0"}, "3"},
      {{"mFloatLength", "2.5", "-1"}, "2.500000000"},
      {{"mFloatLength", "2.5", "12"}, "2.500000000"},
      {{"mFloatLength", "1e38", "9"},
       "99999996802856924650656260769173209088.000000000"},
      {{"mAbs", "-2.5"}, "2.5"},
      {{"mSqrt", "16"}, "4"},
      {{"mPow", "2", "10"}, "1024"},
      {{"mLog", "1"}, "0"},
      {{"mSin", "0"}, "0"},
      {{"mCos", "0"}, "1"},
      {{"mTan", "0"}, "0"},
      {{"mAsin", "1"}, "1.5708"},
      {{"mAcos", "1"}, "0"},
      {{"mAtan", "1", "-1"}, "2.35619"},
      {{"mRadToDeg", "3.14159265"}, "180"},
      {{"mDegToRad", "180"}, "3.14159"},
   };
   // The message prints argv[1], so a new case needs at least one argument after the name.
   for (const Case& c : cases)
      EXPECT_EQ(call(c.argv), c.expected) << c.argv[0] << " " << c.argv[1];
}

TEST_F(MathFunctionsTest, TransformsGoThroughTheMatrixTheyDescribe)
{
   // Turning the x axis gives the first column of the basis the rotation builds.
   const std::vector<F32> basis = numbers(call({"VectorOrthoBasis", "0 0 1 1.5707963"}));
   // The position is zero, followed by the z axis and a quarter turn, the same rotation that
   // VectorOrthoBasis was given above.
   const std::vector<F32> turned = numbers(call({"MatrixMulVector", "0 0 0 0 0 1 1.5707963", "1 0 0"}));
   // An assertion that ends the test, because the next line takes three elements from the front.
   ASSERT_EQ(basis.size(), 9u);
   EXPECT_EQ(turned, std::vector<F32>(basis.begin(), basis.begin() + 3));

   // Two quarter turns about z make a half turn; the second's offset is turned by the first.
   const std::vector<F32> product =
      numbers(call({"MatrixMultiply", "0 0 0 0 0 1 1.5707963", "1 0 0 0 0 1 1.5707963"}));
   ASSERT_EQ(product.size(), 7u);
   // The offset of the second transform is 1 0 0, the vector already turned above, so the
   // product's position must equal that result. Two angles of 1.5707963 add up to 3.14159.
   const F32 expected[7] = {turned[0], turned[1], turned[2], 0, 0, 1, 3.14159f};
   // Signs are dropped because a half turn about z and one about -z are the same rotation, and a
   // value near zero may print with either sign. The tolerance covers the digits lost in printing.
   for (U32 i = 0; i < 7; i++)
      EXPECT_NEAR(std::fabs(product[i]), std::fabs(expected[i]), 1e-4f) << "number " << i;
}

TEST_F(MathFunctionsTest, RandomNumbersFollowTheGlobalGenerator)
{
   // The generator multiplies its state by 16807 modulo 2^31 - 1, so seed 1 makes the next draw
   // exactly 16807 and the results below can be worked out by hand.
   call({"setRandomSeed", "1"});
   EXPECT_EQ(call({"getRandomSeed"}), "1");
   // An upper bound of 9 includes 9 itself, hence the modulus of 10.
   EXPECT_EQ(call({"getRandom", "9"}), "7");  // 16807 mod 10
   EXPECT_EQ(call({"getRandomSeed"}), "16807");

   // One argument of -1 asks for a modulus of 2^32: the draw itself.
   call({"setRandomSeed", "1"});
   EXPECT_EQ(call({"getRandom", "-1"}), "16807");
   // The whole 32-bit range as a pair: the low end plus the draw.
   call({"setRandomSeed", "1"});
   // -2147483648 + 16807 is -2147466841, which prints as -2.14747e+09. That text hides the low
   // digits, so the seed is checked next to show that exactly one draw was made.
   EXPECT_EQ(call({"getRandom", "-2147483648", "2147483647"}), "-2.14747e+09");
   EXPECT_EQ(call({"getRandomSeed"}), "16807");

   // Bounds in either order; every value from 2 to 5 turns up, nothing else.
   std::set<std::string> seen;
   // The draws continue from the seed set above, so the sequence is the same in each run and the
   // test cannot fail by chance.
   for (int i = 0; i < 200; i++)
      seen.insert(call({"getRandom", "5", "2"}));
   EXPECT_EQ(seen, (std::set<std::string>{"2", "3", "4", "5"}));

   // Without arguments a float below 1, even for the draw that rounds up to 2^31 as a float.
   const S32 beforeLargestDraw = 739806647;  // 16807 * this = -1 modulo 2^31 - 1
   // Checks the premise first: this seed really leads to the largest state, 2^31 - 2. The nearest
   // float to it is 2^31, and dividing that by 2^31 would give 1, which is outside the range; the
   // expected result is 0.
   ASSERT_EQ(MRandomLCG::step(beforeLargestDraw), 2147483646);
   call({"setRandomSeed", "739806647"});
   EXPECT_EQ(call({"getRandom"}), "0");
   call({"setRandomSeed", "1"});
   EXPECT_EQ(call({"getRandom"}), "7.82637e-06");  // 16807 / 2^31
}

TEST_F(MathFunctionsTest, MathInitWordsChooseTheInstalledRoutines)
{
   // The features are made up so that the outcome does not depend on the machine. The test
   // compares function pointers and console texts and never runs the installed routines.
   gProcessor.properties = Processor::PropertyBase | Processor::PropertyFPU | Processor::PropertyMMX |
                           Processor::Property3DNow | Processor::PropertySSE;

   // DETECT ends the call: later words are not read, earlier ones are forgotten.
   call({"mathInit", "DETECT"});
   // The report of a plain DETECT is kept as the reference for the mixed call that follows.
   const std::vector<std::string> detected = capture.texts();
   capture.clear();
   call({"mathInit", "MMX", "detect", "SSE"});
   // Equal reports show that MMX before the word and SSE after it had no effect, and that lower
   // case is accepted.
   EXPECT_EQ(capture.texts(), detected);
   // With each of these features detected, the SSE product is preferred to the 3DNow one.
   EXPECT_EQ(MathRoutineTable::matrixMultiply, &Math::matrixMultiplySSE);

   // 3DNow! without MMX installs nothing of 3DNow!.
   call({"mathInit", "3dnow"});
   EXPECT_EQ(MathRoutineTable::matrixMultiply, &Math::matrixMultiplyC);
   call({"mathInit", "MMX", "3DNow"});
   // matrixMultiplyRows is the product installed for 3DNow, which needs both words here although
   // the processor has both features.
   EXPECT_EQ(MathRoutineTable::matrixMultiply, &Math::matrixMultiplyRows);

   // An unknown word is reported and skipped; with no feature left only the plain routines.
   capture.clear();
   call({"mathInit", "Altivec"});
   EXPECT_TRUE(capture.contains("Error: MathInit(): ignoring unknown math extension 'Altivec'"));
   // The processor still has SSE and FPU, so their absence from the report shows that an unknown
   // word does not fall back to detection.
   EXPECT_FALSE(capture.contains("Installing SSE extensions"));
   EXPECT_FALSE(capture.contains("Installing FPU extensions"));
   EXPECT_EQ(MathRoutineTable::matrixMultiply, &Math::matrixMultiplyC);
}

TEST_F(MathFunctionsTest, WrongArgumentCountsRunNothingAndPrintTheUsage)
{
   // Both limits count the function's name, as argc does: 3, 3 means exactly two arguments, and 1,
   // 10 for mathInit means none to nine.
   struct Case
   {
      const char* name;
      S32 minArgs, maxArgs;
   } counts[] = {
      {"VectorAdd", 3, 3},       {"VectorSub", 3, 3},        {"VectorScale", 3, 3},     {"VectorNormalize", 2, 2},
      {"VectorDot", 3, 3},       {"VectorCross", 3, 3},      {"VectorDist", 3, 3},      {"VectorLen", 2, 2},
      {"VectorOrthoBasis", 2, 2}, {"MatrixCreate", 3, 3},    {"MatrixCreateFromEuler", 2, 2},
      {"MatrixMultiply", 3, 3},  {"MatrixMulVector", 3, 3},  {"MatrixMulPoint", 3, 3},  {"getBoxCenter", 2, 2},
      {"setRandomSeed", 1, 2},   {"getRandomSeed", 1, 1},    {"getRandom", 1, 3},       {"mSolveQuadratic", 4, 4},
      {"mSolveCubic", 5, 5},     {"mSolveQuartic", 6, 6},    {"mFloor", 2, 2},          {"mCeil", 2, 2},
      {"mFloatLength", 3, 3},    {"mAbs", 2, 2},             {"mSqrt", 2, 2},           {"mPow", 3, 3},
      {"mLog", 2, 2},            {"mSin", 2, 2},             {"mCos", 2, 2},            {"mTan", 2, 2},
      {"mAsin", 2, 2},           {"mAcos", 2, 2},            {"mAtan", 3, 3},           {"mRadToDeg", 2, 2},
      {"mDegToRad", 2, 2},       {"mathInit", 1, 10},
   };
   // The longest call made below has 11 entries, mathInit's limit of 10 plus one, so 12 fillers
   // are enough. Raising a limit above 11 needs a longer list.
   const std::vector<const char*> filler(12, "1");
   for (const Case& c : counts)
   {
      // Only the counts just outside the limits are tried. For getRandom, with 1 to 3, those are 0
      // and 4.
      for (S32 argc : {c.minArgs - 1, c.maxArgs + 1})
      {
         // A call needs at least its name, so a minimum of 1 has no shorter call to try.
         if (argc < 1)
            continue;
         std::vector<const char*> argv(filler.begin(), filler.begin() + argc);
         argv[0] = c.name;
         capture.clear();
         // A refused call returns an empty text; the reason goes to the console, which the next
         // two checks read.
         EXPECT_EQ(call(argv), "") << c.name << " with " << argc;
         EXPECT_TRUE(capture.contains(std::string(c.name) + " - wrong number of arguments.")) << c.name;
         EXPECT_TRUE(capture.contains("usage: ")) << c.name;
      }
   }

   capture.clear();
   call({"VectorAdd", "1 2 3"});
   EXPECT_TRUE(capture.contains("usage: (Vector3F a, Vector3F b) Returns a+b."));
   capture.clear();
   call({"mSolveQuadratic", "1"});
   EXPECT_TRUE(capture.contains("usage: (float a, float b, float c)Solve a quadratic equation of form "
                                "a*x^2 + b*x + c = 0.\n\n@returns A triple, contanining: sol x0 x1."));
   capture.clear();
   call({"getRandom", "1", "2", "3"});
   EXPECT_TRUE(capture.contains("usage: (int a=1, int b=0)Get a random number between a and b."));
}

TEST_F(MathFunctionsTest, NumberArgumentsGiveWhatTheirTextsGive)
{
   // An argument made of a number (a local holding a float, an expression) is read as the
   // number its text gives: the same result as passing that text.
   const char* values[] = {"0.1234567", "1234.5678", "-3.00000049", "123456.5", "999999.5", "0.5",  "2.5e-7",
                           "1e20",      "-1e-20",    "7",           "-0",       "1e6",      "45.00005", "1.2345e+22"};
   const char* calls[] = {"mFloor(<a>)", "mCeil(<a>)", "mAbs(<a>)",       "mSqrt(<a>)",
                          "mSin(<a>)",   "mPow(<a>, <b>)", "mAtan(<b>, <a>)"};
   // Each pattern must contain <a>, since replace throws when find returns npos; <b> is optional.
   const auto withArguments = [](std::string call, const char* a, const char* b)
   {
      call.replace(call.find("<a>"), 3, a);
      if (const size_t at = call.find("<b>"); at != std::string::npos)
         call.replace(at, 3, b);
      return call;
   };
   for (const char* value : values)
      for (const char* call : calls)
      {
         // For the value 7 and mAbs the script is: %x = 7 * 1; return (mAbs(%x)) $= (mAbs(%x @
         // "")). The multiplication makes %x a number rather than text, joining it with "" turns
         // it back into text, and $= compares the two results as strings, giving 1 when equal.
         const std::string script = std::string("%x = ") + value + " * 1; return (" +
                                    withArguments(call, "%x", "%x / 7") + ") $= (" +
                                    withArguments(call, "%x @ \"\"", "(%x / 7) @ \"\"") + ");";
         EXPECT_STREQ(Con::evaluate(script.c_str()), "1") << script;
      }
   // getRandom reads its bounds as integers; each draw starts from the same seed.
   for (const char* low : values)
      for (const char* high : {"1000", "-7.9", "2147483647.5"})
      {
         // Each side makes two draws, one with both bounds and one with a single bound. The seed
         // is set to 9 again between the sides, so the draws match and a difference can come only
         // from how the bounds were read.
         const std::string script = std::string("%a = ") + low + " * 1; %b = " + high +
                                    " * 1; setRandomSeed(9); %n = getRandom(%a, %b) SPC getRandom(%a);"
                                    "setRandomSeed(9); return %n $= (getRandom(%a @ \"\", %b @ \"\") SPC "
                                    "getRandom(%a @ \"\"));";
         EXPECT_STREQ(Con::evaluate(script.c_str()), "1") << script;
      }
}

TEST_F(MathFunctionsTest, FunctionsFromScript)
{
   // SPC joins with a space, so the second argument arrives as "1 1 1".
   EXPECT_STREQ(Con::evaluate("return VectorAdd(\"1 2 3\", 1 SPC 1 SPC 1);"), "2 3 4");
   // The floor of -0.5 is -1 and the ceiling of 0.5 is 1, which add up to 0.
   EXPECT_STREQ(Con::evaluate("return mFloor(-0.5) + mCeil(0.5);"), "0");
   // The point 1 1 1 moved by 1 2 3 is 2 3 4, and getWord counts from 0, so word 2 is 4.
   EXPECT_STREQ(Con::evaluate("%p = MatrixMulPoint(MatrixCreate(\"1 2 3\", \"0 0 1 0\"), \"1 1 1\");"
                              "return getWord(%p, 2);"),
                "4");
}
} // namespace
