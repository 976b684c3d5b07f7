// The settings file that stands in for the system registry.
#include "harness/scratchDir.h"
#include "platform/platformSettings.h"

#include <gtest/gtest.h>

namespace
{
const char* const Key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Fennimoor\\Morvel";

// The key is lower case in the file and mixed case in Key, so section and value names must match
// without regard to case. Korean=7 under the other section must not win over 0x10, which reads as
// 16. The 3000-character line must not disturb Last, which ends the file without a newline.
TEST(Settings, ReadsFourByteValuesOfItsKeyOnly)
{
   ScratchDir dir;
   dir.writeFile("settings.ini", "; comment\n"
                                 "[HKEY_LOCAL_MACHINE\\Other]\n"
                                 "Korean=7\n"
                                 "[hkey_local_machine\\software\\fennimoor\\morvel]\n"
                                 "  korean = 0x10 \r\n"
                                 "Zero=0\n"
                                 "Negative=-1\n"
                                 "TooBig=4294967296\n"
                                 "Text=yes\n"
                                 "Empty=\n" +
                                    std::string(3000, 'x') + "=1\n" + "Last=4294967295");
   Platform::setSettingsFile((dir / "settings.ini").c_str());
   struct Case
   {
      const char* name;
      bool found;
      // 4294967295 is the largest value that fits; one more is refused, not wrapped to 0.
      U32 value;
   } cases[] = {
      {"Korean", true, 16}, {"Zero", true, 0},    {"Negative", false, 0}, {"TooBig", false, 0},
      {"Text", false, 0},   {"Empty", false, 0},  {"Last", true, 0xFFFFFFFFu}, {"Missing", false, 0},
   };
   for (const Case& c : cases)
   {
      // No row expects 12345, so a call that reports success without storing a value fails below.
      U32 value = 12345;
      EXPECT_EQ(Platform::readSettingU32(Key, c.name, &value), c.found) << c.name;
      if (c.found)
      {
         EXPECT_EQ(value, c.value) << c.name;
      }
   }
   U32 value = 0;
   EXPECT_FALSE(Platform::readSettingU32("HKEY_LOCAL_MACHINE\\Missing", "Korean", &value));

   Platform::setSettingsFile((dir / "absent.ini").c_str());
   EXPECT_FALSE(Platform::readSettingU32(Key, "Korean", &value));
   // The chosen file outlives this test, so it is reset here.
   Platform::setSettingsFile(nullptr);
}
} // namespace
