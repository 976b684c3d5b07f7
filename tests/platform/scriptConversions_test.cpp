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
   // Values of every scale, near six-digit ties and near powers of ten, and whole numbers
   // over small powers of two on both sides of six digits: the text is the C library's
   // "%g", it reads back as strtod reads it, and the number found without the text is
   // that. Where the helper declines, only ties are expected: rare among the first kind,
   // common among the second, which has many seven-digit halves.
   std::vector<F64> values = {0.25, -0.5, 1.0 / 3.0, 1234565.0, 0.1234565, 999999.5, 9999995.0, 1e-16,
                              9.99999e21, 123456.5, 0.001, 1e21, -7.25e-5, 2.5e-10, 3.14159265358979};
   std::vector<F64> halvedWholes = {999999.0,   1000000.0, 0.390625,     0.0078125,       0.00390625,
                                    1.953125,   99999.5,   12345.75,     4194304.0,       1099511627776.0,
                                    0.00012207, 3.0517578125e-05, 1.52587890625e-05, -0.0009765625};
   U64 state = 88172645463325252ull;
   for (int i = 0; i < 200000; i++)
   {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      const F64 mantissa = 0.5 + F64(state >> 11) / F64(1ull << 54);
      const F64 sign = i % 2 ? -1 : 1;
      values.push_back(sign * std::ldexp(mantissa, int(state % 123) - 51));
      halvedWholes.push_back(sign * std::ldexp(F64(state % 4000000), -int(state % 13)));
   }
   const auto declinedOf = [](const std::vector<F64>& table)
   {
      int declined = 0;
      for (F64 value : table)
      {
         char text[32], reference[32];
         scriptFormatFloat(text, sizeof(text), value);
         std::snprintf(reference, sizeof(reference), "%g", value);
         EXPECT_STREQ(text, reference);
         EXPECT_EQ(scriptAtof(text), std::strtod(reference, nullptr)) << text;
         F64 readBack = 0;
         if (scriptFloatTextValue(value, &readBack))
         {
            // The number read back prints as the same text (arguments are written from it).
            char again[32];
            scriptFormatFloat(again, sizeof(again), readBack);
            EXPECT_EQ(readBack, scriptAtof(text)) << text;
            EXPECT_STREQ(again, text);
         }
         else
            declined++;
      }
      return declined;
   };
   EXPECT_LT(declinedOf(values), 10);
   EXPECT_LT(declinedOf(halvedWholes), int(halvedWholes.size()) / 4);
   F64 unused;
   for (F64 outside : {0.0, -0.0, 4.9e-324, 1e22, -1e300, 1e-17, std::nan(""), HUGE_VAL})
      EXPECT_FALSE(scriptFloatTextValue(outside, &unused)) << outside;
}

TEST(ScriptConversions, DecimalTextsReadAsTheNearestDouble)
{
   // Short decimals take the exact path, long or far ones the C library's: both give the
   // double nearest to the text.
   const char* texts[] = {"0.1", "-0.000123", "123456789012345", "1234567890123456789", "9007199254740993",
                          "1.5e22", "1e23", "4.9e-324", "2.2250738585072014e-308", "-0", "0.30000000000000004",
                          "7e-22", "1e-23", "00012.5000", "3.14159x", "1e+", ".5e1"};
   for (const char* text : texts)
   {
      const F64 expected = std::strtod(text, nullptr);
      const F64 read = scriptAtof(text);
      EXPECT_EQ(read, expected) << text;
      EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
   }
   U64 state = 2463534242ull;
   for (int i = 0; i < 100000; i++)
   {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      char text[48];
      std::snprintf(text, sizeof(text), "%llu.%llue%d", (unsigned long long)(state % 100000000),
                    (unsigned long long)((state >> 27) % 10000000), int((state >> 50) % 50) - 25);
      EXPECT_EQ(scriptAtof(text), std::strtod(text, nullptr)) << text;
   }
}
