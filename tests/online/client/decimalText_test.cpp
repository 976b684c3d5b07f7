/*
 * Pins down how the two decimal readers treat blanks, signs, trailing text, overflow and text
 * without a number.
 */
#include "online/client/decimalText.h"

#include <gtest/gtest.h>

namespace
{
TEST(DecimalText, IntegersReadLikeTheStandardConversionAndSaturate)
{
   // Reading stops at the first character that does not fit, so "  -7x" gives -7.
   const std::pair<const char*, int32_t> cases[] = {
      {"42", 42},   {"  -7x", -7},        {"+3", 3},          {"", 0},
      {"x1", 0},    {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"-2147483648", INT32_MIN},
   };
   for (const auto& [text, value] : cases)
      EXPECT_EQ(ReadDecimal(text), value) << text;
}

TEST(DecimalText, FractionsReadDecimalFormsOnly)
{
   // Unlike the integers, an overflowing 1e99 gives 0 instead of the nearest limit.
   const std::pair<const char*, float> cases[] = {
      {"5.5", 5.5f}, {" -.25", -0.25f}, {"1e3", 1000.f}, {"30s", 30.f}, {"inf", 0.f},
      {"nan", 0.f},  {"0x10", 0.f},     {"1e99", 0.f},   {".", 0.f},    {"", 0.f},
   };
   for (const auto& [text, value] : cases)
      EXPECT_FLOAT_EQ(ReadDecimalFraction(text), value) << text;
}
}
