/*
 * Checks how a hardware identifier is split into vendor and device ids, and what the script
 * functions report about the desktop and the adapter. The first test calls the splitter directly
 * with a table of identifiers. The second goes through the script console with a desktop mode set
 * by the test.
 */
#include "harness/consoleHarness.h"
#include "platformSDL/displayInfo.h"
#include "platformSDL/displayModes.h"

#include <gtest/gtest.h>

TEST(DisplayInfo, PciIdsComeFromTheHardwareIdentifierWithZeroDefaults)
{
   const struct
   {
      const char* hardwareId;
      const char* vendor;
      const char* device;
   } cases[] = {
      {"PCI\\VEN_10DE&DEV_0110&SUBSYS_00000000", "VEN_10DE", "DEV_0110"},
      {"PCI\\DEV_1234", "VEN_0000", "DEV_1234"},
      {"", "VEN_0000", "DEV_0000"},
      {nullptr, "VEN_0000", "DEV_0000"},
      {"PCI\\VEN_10", "VEN_0000", "DEV_0000"}, // cut short: not an id
   };
   for (const auto& c : cases)
   {
      // Eight characters, as in "VEN_10DE", and the terminating null.
      char vendor[9], device[9];
      DisplayInfo::pciIds(c.hardwareId, vendor, device);
      EXPECT_STREQ(vendor, c.vendor);
      EXPECT_STREQ(device, c.device);
   }
}

class DisplayInfoScriptTest : public morvel::test::ConsoleTest
{
};

TEST_F(DisplayInfoScriptTest, TheScriptFunctionsReportTheDesktopAndTheAdapter)
{
   const DisplayMode desktop{1024, 768, 32};
   DisplayModes::setDesktopForTests(&desktop);
   EXPECT_STREQ(Con::evaluate("return getDesktopResolution();"), "1024 768 32");
   // The pointer refers to a local of this test, so it is replaced before that local goes away.
   DisplayModes::setDesktopForTests(nullptr);

   Con::evaluate("initDisplayDeviceInfo();");
   EXPECT_TRUE(capture.contains("Reading Display Device information..."));
   EXPECT_TRUE(capture.contains("   Primary Display Device Found:"));
   const std::string vendor = Con::getVariable("$PCI_VEN");
   const std::string device = Con::getVariable("$PCI_DEV");
   // The ids depend on the machine, so only their form is checked.
   EXPECT_EQ(vendor.size(), 8u);
   EXPECT_EQ(vendor.rfind("VEN_", 0), 0u);
   EXPECT_EQ(device.rfind("DEV_", 0), 0u);
   EXPECT_TRUE(capture.contains("      Vendor Id: " + vendor));
}
