// The script conversion helpers the console builds on.
#include "platform/scriptConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

TEST(ScriptConversions, ParsingReportsValueAndEnd)
{
   struct Case
   {
      const char* text;
      bool isInt;
      S32 asInt;
      S32 intEnd;
      bool isFloat;
      F64 asFloat;
      S32 floatEnd;
   } cases[] = {
      {"42", true, 42, 2, true, 42, 2},
      {"  -7 rest", true, -7, 4, true, -7, 4},
      {"1.5e3x", true, 1, 1, true, 1500, 5},
      {"1e", true, 1, 1, true, 1, 1},
      {".5", false, 0, 0, true, 0.5, 2},
      {"0x1F", true, 0, 1, true, 0, 1},
      {"inf", false, 0, 0, false, 0, 0},
      {"nan", false, 0, 0, false, 0, 0},
      {"-", false, 0, 0, false, 0, 0},
      {"", false, 0, 0, false, 0, 0},
      {"99999999999", true, S32_MAX, 11, true, 99999999999.0, 11},
      {"-99999999999", true, S32_MIN, 12, true, -99999999999.0, 12},
   };
   for (const Case& c : cases)
   {
      S32 i = 123;
      F64 f = 123;
      const char* end = nullptr;
      EXPECT_EQ(scriptParseS32(c.text, &i, &end), c.isInt) << c.text;
      if (c.isInt)
      {
         EXPECT_EQ(i, c.asInt) << c.text;
         EXPECT_EQ(end - c.text, c.intEnd) << c.text;
      }
      else
         EXPECT_EQ(i, 123) << c.text;
      EXPECT_EQ(scriptParseF64(c.text, &f, &end), c.isFloat) << c.text;
      if (c.isFloat)
      {
         EXPECT_DOUBLE_EQ(f, c.asFloat) << c.text;
         EXPECT_EQ(end - c.text, c.floatEnd) << c.text;
      }
      EXPECT_EQ(scriptAtoi(c.text), c.isInt ? c.asInt : 0) << c.text;
   }
   EXPECT_EQ(scriptAtoi(nullptr), 0);
   EXPECT_EQ(scriptAtof(nullptr), 0.0);
}

TEST(ScriptConversions, FloatToIntegerClampsAndFormattingUsesTwoExponentDigits)
{
   EXPECT_EQ(scriptFloatToS32(12.7), 12);
   EXPECT_EQ(scriptFloatToS32(-12.7), -12);
   EXPECT_EQ(scriptFloatToS32(1e20), S32_MAX);
   EXPECT_EQ(scriptFloatToS32(-1e20), S32_MIN);
   EXPECT_EQ(scriptFloatToS32(std::nan("")), 0);

   char text[8];
   EXPECT_EQ(scriptFormatFloat(text, sizeof(text), 1e20), 5);
   EXPECT_STREQ(text, "1e+20");
   EXPECT_EQ(scriptFormatFloat(text, sizeof(text), 0.000012345), 7) << "cut to the buffer";
   EXPECT_STREQ(text, "1.2345e");
   EXPECT_STREQ(Platform::textOrNull(nullptr), "(null)");
}

TEST(ScriptConversions, WholeNumbersFormatAsTheirGeneralFormDoes)
{
   // The integer formatter prints "%d"; a float counts as a small whole number exactly
   // when that text is also its "%g" text.
   for (S32 value : {0, 7, -7, 9, 10, 99, 100, -100, 999999, -999999, 1000000, 123456789, 1000000000,
                     S32_MAX, S32_MIN, S32_MIN + 1})
   {
      char text[16];
      char expected[16];
      std::snprintf(expected, sizeof(expected), "%d", value);
      EXPECT_EQ(scriptFormatS32(text, value), std::strlen(expected)) << expected;
      EXPECT_STREQ(text, expected);
   }
   const struct
   {
      F64 value;
      bool smallWhole;
   } floats[] = {{0.0, true},         {-0.0, false},       {5.0, true},        {-5.0, true},
                 {0.5, false},        {999999.0, true},    {-999999.0, true},  {1000000.0, false},
                 {-1000000.0, false}, {2147483648.0, false}, {INFINITY, false}, {NAN, false}};
   for (const auto& c : floats)
   {
      char general[32];
      scriptFormatFloat(general, sizeof(general), c.value);
      S32 whole = 12345;
      EXPECT_EQ(scriptFloatIsSmallWhole(c.value, &whole), c.smallWhole) << general;
      if (c.smallWhole)
      {
         char text[16];
         scriptFormatS32(text, whole);
         EXPECT_STREQ(text, general);
      }
   }
}

TEST(ScriptConversions, AFloatsTextValueIsWhatItsTextReadsBackAs)
{
   // Values of every scale, near six-digit ties and near powers of ten, against the text
   // made and read back; where the helper declines, only ties are expected.
   std::vector<F64> values = {0.25, -0.5, 1.0 / 3.0, 1234565.0, 0.1234565, 999999.5, 9999995.0, 1e-16,
                              9.99999e21, 123456.5, 0.001, 1e21, -7.25e-5, 2.5e-10, 3.14159265358979};
   U64 state = 88172645463325252ull;
   for (int i = 0; i < 200000; i++)
   {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      const F64 mantissa = 0.5 + F64(state >> 11) / F64(1ull << 54);
      values.push_back((i % 2 ? -1 : 1) * std::ldexp(mantissa, int(state % 123) - 51));
   }
   int declined = 0;
   for (F64 value : values)
   {
      char text[32];
      scriptFormatFloat(text, sizeof(text), value);
      F64 readBack = 0;
      if (scriptFloatTextValue(value, &readBack))
         EXPECT_EQ(readBack, scriptAtof(text)) << text;
      else
         declined++;
   }
   EXPECT_LT(declined, 10);
   F64 unused;
   for (F64 outside : {0.0, 1e22, -1e300, 1e-17, std::nan(""), HUGE_VAL})
      EXPECT_FALSE(scriptFloatTextValue(outside, &unused)) << outside;
}
