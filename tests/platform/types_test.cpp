/*
 * Pins the widths of the number types at compile time and BIT(31) at run time.
 */
#include "platform/types.h"

#include <gtest/gtest.h>

TEST(Types, SizesAreFixed)
{
   static_assert(sizeof(S32) == 4 && sizeof(U32) == 4 && sizeof(U16) == 2 && sizeof(U8) == 1);
   static_assert(sizeof(F32) == 4 && sizeof(F64) == 8 && sizeof(U64) == 8);
   EXPECT_EQ(BIT(31), 0x80000000u);
}
