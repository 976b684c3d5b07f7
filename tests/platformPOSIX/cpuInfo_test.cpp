/*
 * Checks how a processor is named and typed from its vendor text and signature, which properties
 * its feature bits give, and how a measured clock speed is rounded and reported. Most tests feed
 * made-up values to Processor::identify, roundClock and reportClock, so their results do not
 * depend on the machine. The detection test reads the real processor and therefore checks just
 * what any supported one must show.
 */
#include "platform/platformCPU.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Positions in the raw feature word, which are separate from the Processor::Property flags that
// identify turns them into.
constexpr U32 FPU = 1u << 0, TSC = 1u << 4, MMX = 1u << 23, SSE = 1u << 25, Ext3DNow = 1u << 31;

// PropertyBase is set before the call and must survive it, even when no feature bit is given.
Processor identified(const char* vendor, U32 signature, U32 features = 0)
{
   Processor p;
   p.properties = Processor::PropertyBase;
   Processor::identify(p, vendor, signature, features);
   return p;
}
}

TEST(ProcessorIdentify, NamesAndTypesByVendorFamilyAndModel)
{
   const struct
   {
      const char* vendor;
      // The family is in bits 8 to 11, the model in bits 4 to 7 and the stepping in bits 0 to 3,
      // so 0x67F is family 6, model 7, stepping 15.
      U32 signature;
      const char* name;
      U32 type;
   } cases[] = {
      {"GenuineIntel", 0x400, "Intel 486 class", 2},
      {"GenuineIntel", 0x520, "Intel Pentium", 3},
      {"GenuineIntel", 0x540, "Intel Pentium MMX", 4},
      {"GenuineIntel", 0x580, "Intel (unknown, Pentium family)", 3},
      {"GenuineIntel", 0x610, "Intel Pentium Pro", 5},
      {"GenuineIntel", 0x650, "Intel Pentium II", 6},
      {"GenuineIntel", 0x660, "Intel Pentium Celeron", 7},
      {"GenuineIntel", 0x6B0, "Intel Pentium III", 8},
      {"GenuineIntel", 0x6F0, "Intel (unknown, Pentium Pro/II/III family)", 5},
      {"GenuineIntel", 0xF20, "Intel Pentium 4", 9},
      {"GenuineIntel", 0x300, "Intel (unknown)", 1},
      {"genuineintel", 0x67F, "Intel Pentium III", 8},  // letter case and stepping ignored
      {"AuthenticAMD", 0x530, "AMD K5", 12},
      {"AuthenticAMD", 0x570, "AMD K6", 10},
      {"AuthenticAMD", 0x580, "AMD K6-2", 11},
      {"AuthenticAMD", 0x5F0, "AMD K6-3", 12},
      {"AuthenticAMD", 0x640, "AMD Athlon", 13},
      {"AuthenticAMD", 0xF00, "AMD (unknown)", 14},
      {"CyrixInstead", 0x440, "Cyrix Media GX", 16},
      {"CyrixInstead", 0x52F, "Cyrix 6x86", 15},
      {"CyrixInstead", 0x540, "Cyrix GXm", 18},
      {"CyrixInstead", 0x600, "Cyrix 6x86mx/MII", 17},
      {"CyrixInstead", 0x610, "Cyrix (unknown)", 19},
      {"SomeOtherChip", 0x600, "Unknown x86 Compatible", 0},
      {"", 0, "Unknown x86 Compatible", 0},
   };
   for (const auto& c : cases)
   {
      const Processor p = identified(c.vendor, c.signature);
      EXPECT_STREQ(p.name, c.name) << c.vendor << " " << std::hex << c.signature;
      EXPECT_EQ(p.type, c.type) << c.vendor << " " << std::hex << c.signature;
   }
}

TEST(ProcessorIdentify, FeatureBitsDependOnTheVendor)
{
   const U32 all = FPU | TSC | MMX | SSE | Ext3DNow;
   const U32 common = Processor::PropertyBase | Processor::PropertyFPU | Processor::PropertyTimeStamp |
                      Processor::PropertyMMX;
   // Bit 31 is set in the input here too, but it yields 3DNow for the AMD vendor and not for
   // Intel.
   EXPECT_EQ(identified("GenuineIntel", 0x6B0, all).properties, common | Processor::PropertySSE);
   EXPECT_EQ(identified("AuthenticAMD", 0x640, all).properties,
             common | Processor::PropertySSE | Processor::Property3DNow);
   // Vendors outside the table keep type 0 but still get the plain feature bits.
   EXPECT_EQ(identified("SomeOtherChip", 0x600, all).properties, common);
   EXPECT_EQ(identified("GenuineIntel", 0x6B0, 0).properties, U32(Processor::PropertyBase));
}

TEST(ProcessorIdentify, DetectionOnThisMachineGivesAVendor)
{
   Processor::CpuidInfo info;
   Processor::detectCpuid(info);
   EXPECT_EQ(std::string(info.vendor).size(), 12u);
   // The stepping bits are already cleared in the detected signature.
   EXPECT_EQ(info.signature & 0xFu, 0u);
   EXPECT_NE(info.features & FPU, 0u);
}

TEST(ProcessorClock, RoundsToTheNearerAdvertisedStep)
{
   // Steps are multiples of 50 and of 200/3 MHz, with the fraction dropped. For 1075 the
   // candidates are 1066, 9 away, and 1100, 25 away.
   const struct
   {
      U32 raw, mhz;
   } cases[] = {
      {1266, 1266},  // 19 x 200/3 beats 1250
      {664, 667},    // 666 is shown as 667
      {498, 500},
      {733, 733},    // 11 x 200/3
      {2995, 3000},
      {1075, 1066},  // nearer than 1100
      {1058, 1066},  // 1050 off by 8, 1066 off by 8: the tie goes to 1066
   };
   for (const auto& c : cases)
      EXPECT_EQ(Processor::roundClock(c.raw), c.mhz) << c.raw;
}

TEST(ProcessorClock, ReportLines)
{
   // A second line appears when the measured speed differs from the rounded one. Each line picks
   // its unit from its own number, so 990 is shown as 1.00 Ghz but timed at 990 Mhz. A speed of 0
   // means it could not be measured: the text says unknown and mhz becomes 200.
   const struct
   {
      U32 raw;
      U32 mhz;
      const char* first;
      const char* second;
   } cases[] = {
      {1266, 1266, "   Chip, ~1.27 Ghz", nullptr},
      {664, 667, "   Chip, ~667 Mhz", "     (timed at roughly 664 Mhz)"},
      {1010, 1000, "   Chip, ~1.00 Ghz", "     (timed at roughly 1.01 Ghz)"},
      {990, 1000, "   Chip, ~1.00 Ghz", "     (timed at roughly 990 Mhz)"},
      {0, 200, "   Chip, (Unknown) Mhz", nullptr},
   };
   for (const auto& c : cases)
   {
      Processor::ClockReport report;
      Processor::reportClock("Chip", c.raw, report);
      EXPECT_EQ(report.mhz, c.mhz) << c.raw;
      // This has to stop the test on a mismatch, because lines[1] is read below on the strength of
      // it.
      ASSERT_EQ(report.lineCount, c.second ? 2u : 1u) << c.raw;
      EXPECT_STREQ(report.lines[0], c.first);
      if (c.second)
      {
         EXPECT_STREQ(report.lines[1], c.second);
      }
   }
}
