// The script's case-insensitive text equality (`$=`, `switch$`) agrees with
// Platform::stricmp on every pair of bytes and on texts of different lengths.
#include "console/script/textEquality.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

TEST(TextEquality, AgreesWithStricmpOnEveryPairOfBytes)
{
   for (int a = 0; a < 256; a++)
      for (int b = 0; b < 256; b++)
      {
         const char left[] = {'x', char(a), 'y', 0};
         const char right[] = {'x', char(b), 'y', 0};
         ASSERT_EQ(sameTextIgnoringCase(left, right), Platform::stricmp(left, right) == 0) << a << " " << b;
      }
}

TEST(TextEquality, TextsOfDifferentLengthsDiffer)
{
   const struct
   {
      const char* a;
      const char* b;
      bool same;
   } cases[] = {
      {"", "", true},
      {"Reload", "rELOAD", true},
      {"fire", "fires", false},
      {"fires", "FIRE", false},
      {"", "a", false},
      {"\xC9t\xC9", "\xC9T\xC9", true},
      {"\xC9t\xC9", "\xE9t\xE9", false}, // bytes past ASCII do not fold
   };
   for (const auto& c : cases)
      EXPECT_EQ(sameTextIgnoringCase(c.a, c.b), c.same) << c.a << " " << c.b;
}
