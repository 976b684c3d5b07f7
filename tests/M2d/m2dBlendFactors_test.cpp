// The blend factor names: each table's values by name in any letter case, and back.
#include "M2d/scene/m2dBlendFactors.h"

#include <gtest/gtest.h>

namespace
{
TEST(M2dBlendFactorsTest, NamesMapToTheirOpenGLValuesInTheirOwnTable)
{
   struct Case
   {
      const EnumTable& table;
      const char* name;
      S32 value;
   } cases[] = {
      {m2dSrcBlendFactorTable, "SRC_ALPHA", 770},
      {m2dSrcBlendFactorTable, "src_alpha_saturate", 776},
      {m2dSrcBlendFactorTable, "SRC_COLOR", -1}, // a destination factor only
      {m2dSrcBlendFactorTable, "ADD", -1},
      {m2dDstBlendFactorTable, "One_Minus_Src_Color", 769},
      {m2dDstBlendFactorTable, "ZERO", 0},
      {m2dDstBlendFactorTable, "DST_COLOR", -1}, // a source factor only
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(m2dBlendFactorFromName(c.table, c.name), c.value);
   }
   EXPECT_STREQ(m2dBlendFactorToName(m2dSrcBlendFactorTable, 771), "ONE_MINUS_SRC_ALPHA");
   EXPECT_STREQ(m2dBlendFactorToName(m2dDstBlendFactorTable, 774), "");
   EXPECT_EQ(m2dSrcBlendFactorTable.size, 9);
   EXPECT_EQ(m2dDstBlendFactorTable.size, 8);
}
} // namespace
