/*
 * Runs card profiling against small scripts written to a temporary directory and reads the outcome
 * back from console variables. Each script stores its own name in $ranProfile, which shows which
 * one ran last. The fixture resets the globals that profiling depends on: the graphics
 * capabilities, the processor and the preferences that remember the last card. A test therefore
 * sets its inputs first, then calls profileSystem, then reads the variables.
 */
#include "harness/consoleHarness.h"
#include "platform/platformCPU.h"
#include "platformSDL/cardProfiles.h"
#include "platformSDL/glBinding.h"

#include <gtest/gtest.h>

namespace
{
/// Profile scripts that say which one ran; preferences of earlier tests cleared.
class CardProfilesTest : public morvel::test::ConsoleTest
{
protected:
   CardProfilesTest()
   {
      for (const char* level : {"Low", "Medium", "High"})
         tempDir.writeFile(std::string(level) + "Profile.cs", std::string("$ranProfile = \"") + level + "\";");
      // An empty defaultsVendor makes the first card of each test count as new; a remembered card
      // would skip the per-card scripts.
      for (const char* name : {"$ranProfile", "$pref::Video::defaultsVendor", "$pref::Video::defaultsRenderer",
                               "$pref::Video::allowOpenGL", "$pref::Video::allowD3D", "$pref::Video::preferOpenGL",
                               "$DisableSystemProfiling"})
         Con::setVariable(name, "");
      gGLCaps = GLCapabilities();
      // The processor record is global, so the destructor puts this copy back for later tests.
      savedProcessor = gProcessor;
      gProcessor.mhz = 2000;
      gProcessor.name = "Intel Pentium III";
   }
   ~CardProfilesTest() override { gProcessor = savedProcessor; }

   /// A profile line with every flag the same except the ones named.
   static std::string profile(const char* vendor, const char* renderer, const char* proFile,
                              const char* flags = "false, false, false, false, false, true, false, false, false, "
                                                  "false, false, false")
   {
      // Builds one script call: vendor, renderer, twelve flags, then the further script's name
      // without its .cs ending. An empty name means that there is no further script.
      return std::string("addCardProfile(\"") + vendor + "\", \"" + renderer + "\", " + flags + ", \"" + proFile +
             "\");\n";
   }

   Processor savedProcessor;
};
} // namespace

TEST_F(CardProfilesTest, VendorsMatchAsCaseSensitivePartsAndTheFirstRegisteredProfileWins)
{
   // The lower-case entry comes first but does not match "NVIDIA Corporation". Both upper-case
   // entries match, and the earlier one wins although the later names the renderer more closely.
   tempDir.writeFile("CardProfiles.cs", profile("nvidia", "*", "lower") + profile("NVIDIA", "*", "first") +
                                           profile("NVIDIA", "GeForce", "second"));
   tempDir.writeFile("first.cs", "$ranProfile = \"first\";");
   tempDir.writeFile("second.cs", "$ranProfile = \"second\";");
   CardProfiles::profileSystem("NVIDIA Corporation", "GeForce2 MX");
   EXPECT_STREQ(Con::getVariable("$ranProfile"), "first");
   // The matching profile's flags became the preferences.
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::clipHigh"));
   EXPECT_FALSE(Con::getBoolVariable("$pref::Video::safeModeOn"));
   EXPECT_TRUE(Con::getBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray"));
}

TEST_F(CardProfilesTest, AProfileWithoutAFurtherScriptGivesTheDefaultsAndTheScoredScript)
{
   tempDir.writeFile("CardProfiles.cs", profile("ATI", "*", ""));
   // At 350 MHz with no capabilities set, the score is 0 + 25, which selects the Low script.
   gProcessor.mhz = 350;
   CardProfiles::profileSystem("ATI Technologies", "Rage 128");
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::safeModeOn"));
   EXPECT_FALSE(Con::getBoolVariable("$pref::Video::clipHigh"));
   EXPECT_TRUE(Con::getBoolVariable("$pref::Interior::lockArrays"));
   EXPECT_STREQ(Con::getVariable("$ranProfile"), "Low");
}

// The score adds a part for processor speed to the feature score, which is 25 with no
// capabilities. Multitexturing adds 25, compiled vertex arrays 15 and ARB compression 5. At 500
// MHz with multitexturing that gives 5 + 50 = 55, a Medium.
TEST_F(CardProfilesTest, TheProcessorSpeedAndFeatureScorePickTheProfileScript)
{
   const struct
   {
      U32 mhz;
      bool multitexture, compiledVertexArrays, arbCompression;
      const char* expected;
   } cases[] = {
      {850, true, true, true, "High"},     // 15 + 25 + 25 + 15 + 5 = 85
      {350, false, false, false, "Low"},   // 0 + 25
      {500, true, false, false, "Medium"}, // 5 + 50
      {399, false, false, true, "Low"},    // 0 + 30
      {1000, false, false, false, "Medium"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.mhz);
      gProcessor.mhz = c.mhz;
      gGLCaps.multitexture = c.multitexture;
      gGLCaps.compiledVertexArrays = c.compiledVertexArrays;
      gGLCaps.arbTextureCompression = c.arbCompression;
      // The same card is profiled in every round, so it must be made new again or no script would
      // run. Neighbouring rows expect different scripts, so a value left in $ranProfile cannot
      // pass for a fresh one.
      Con::setVariable("$pref::Video::defaultsVendor", "");
      CardProfiles::profileSystem("Nobody", "Nothing");
      EXPECT_STREQ(Con::getVariable("$ranProfile"), c.expected);
   }
   gGLCaps = GLCapabilities();
   gGLCaps.multitexture = gGLCaps.vertexArrayRange = gGLCaps.compiledVertexArrays = true;
   gGLCaps.fxt1TextureCompression = gGLCaps.s3tcTextureCompression = gGLCaps.arbTextureCompression = true;
   gGLCaps.packedPixels = gGLCaps.textureEnvCombine = true;
   // With all of these capabilities set, the feature score alone reaches 100.
   EXPECT_EQ(CardProfiles::featureScore(), 100u);
}

TEST_F(CardProfilesTest, KeepingTheOldContextIsNeverChosenOnThisSystem)
{
   // No matrox.cs is written, so the preference checked below cannot come from a further script.
   tempDir.writeFile("CardProfiles.cs", profile("Matrox", "*", "matrox",
                                                "true, true, true, false, false, false, false, true, true, false, "
                                                "false, false"));
   CardProfiles::profileSystem("Matrox Graphics", "G400");
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::deleteContext"));
}

TEST_F(CardProfilesTest, SystemProfilesDecideTheDevicesAndOnlyANewCardRunsTheScripts)
{
   // The three flags are allow OpenGL, allow D3D and prefer OpenGL. "3Dfx" and "Voodoo" match as
   // parts of the reported names, while the preferences below keep the full names.
   tempDir.writeFile("CardProfiles.cs", "addOSCardProfile(\"3Dfx\", \"Voodoo\", false, true, false);\n");
   CardProfiles::profileSystem("3Dfx Interactive", "Voodoo3");
   EXPECT_FALSE(Con::getBoolVariable("$pref::Video::allowOpenGL", true));
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::allowD3D"));
   EXPECT_STREQ(Con::getVariable("$pref::Video::defaultsVendor"), "3Dfx Interactive");
   EXPECT_STREQ(Con::getVariable("$pref::Video::profiledRenderer"), "Voodoo3");

   // The same card again: nothing of the per-card step runs, and the lists start empty.
   Con::setVariable("$ranProfile", "");
   tempDir.writeFile("CardProfiles.cs", "");
   // The emptied file no longer forbids OpenGL, yet the preference stays false because the device
   // choice is made only for a new card.
   CardProfiles::profileSystem("3Dfx Interactive", "Voodoo3");
   EXPECT_STREQ(Con::getVariable("$ranProfile"), "");
   EXPECT_FALSE(Con::getBoolVariable("$pref::Video::allowOpenGL", true));

   // Another card with no system profile may use every device.
   CardProfiles::profileSystem("Other", "Card");
   // The refusal stored for the previous card must not carry over to this one.
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::allowOpenGL"));
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::preferOpenGL"));
}

// The processor's maker forms the start of the file name, as in AMDW2KCardProfiles.cs. The second
// call repeats card A, B, so this file has to run even when the card is already known.
TEST_F(CardProfilesTest, TheSystemProfileFileIsNamedAfterProcessorAndSystem)
{
   tempDir.writeFile("AMDW2KCardProfiles.cs", "$ranSystemFile = \"AMD\";");
   tempDir.writeFile("IntelW2KCardProfiles.cs", "$ranSystemFile = \"Intel\";");
   gProcessor.name = "AMD Athlon";
   CardProfiles::profileSystem("A", "B");
   EXPECT_STREQ(Con::getVariable("$ranSystemFile"), "AMD");
   gProcessor.name = "Intel Pentium 4";
   CardProfiles::profileSystem("A", "B");
   EXPECT_STREQ(Con::getVariable("$ranSystemFile"), "Intel");
}

// With profiling disabled no scored script runs and defaultsVendor stays empty, but the card is
// still recorded in profiledVendor. No profile matches it, so safeModeOn takes its default of
// true.
TEST_F(CardProfilesTest, DisabledSystemProfilingStillSetsThePreferencesOfTheCard)
{
   Con::setBoolVariable("$DisableSystemProfiling", true);
   CardProfiles::profileSystem("Vendor", "Renderer");
   EXPECT_STREQ(Con::getVariable("$ranProfile"), "");
   EXPECT_STREQ(Con::getVariable("$pref::Video::defaultsVendor"), "");
   EXPECT_STREQ(Con::getVariable("$pref::Video::profiledVendor"), "Vendor");
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::safeModeOn"));
}
