// The audio script functions on OpenAL's null output: parameters by their OpenAL
// names, the listener, channel volumes, sounds by profile or handle, and the driver.
#include "audio/alEnumNames.h"
#include "audio/audioProfile.h"
#include "audio/volumeCurve.h"
#include "audioTest.h"
#include "waveFiles.h"

#include <gtest/gtest.h>

namespace
{
// Each test begins with the driver started through the script function itself and reads errors
// back from the captured console messages.
class AudioFunctions : public morvel::test::AudioScriptTest
{
protected:
   // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
   // driver.
   void SetUp() override { ASSERT_EQ(script("return OpenALInitDriver();"), "1"); }

   /// The text of the first error printed since the last call, or "".
   std::string takeError()
   {
      std::string error;
      for (const auto& message : capture.messages())
         if (message.level == ConsoleLogEntry::Error && error.empty())
            error = message.text;
      // Drops warnings and later errors as well, so tests also call this just to start the next
      // step with an empty log.
      capture.clear();
      return error;
   }
};
} // namespace

TEST_F(AudioFunctions, NamesAreFoundIgnoringCaseAmongThoseThatFitTheUse)
{
   using namespace Audio;
   // A name is found only if it fits the flags: AL_PITCH is known for a source but gives -1 for a
   // listener. With no flags at all, an unknown or empty name still gives -1.
   const struct
   {
      U32 flags;
      const char* name;
      ALenum value;
   } cases[] = {
      {ALSource | ALSet | ALFloat, "al_gain", AL_GAIN},
      {ALListener | ALGet | ALFloat, "AL_GAIN_LINEAR", AL_GAIN_LINEAR},
      {ALListener | ALGet | ALFloat, "AL_PITCH", -1},
      {ALSource | ALGet | ALFloat, "AL_PITCH", AL_PITCH},
      {ALListener | ALSet | ALFloatVector, "AL_ORIENTATION", AL_ORIENTATION},
      {ALListener | ALGet, "AL_ORIENTATION", -1},
      {ALSource | ALInteger, "AL_LOOPING", AL_LOOPING},
      {ALListener | ALInteger, "AL_LOOPING", -1},
      {ALContext | ALGet, "Al_Extensions", AL_EXTENSIONS},
      {ALContext | ALGet, "AL_GAIN", -1},
      {0, "AL_GAINS", -1},
      {0, "", -1},
   };
   for (const auto& c : cases)
      EXPECT_EQ(alEnumFromName(c.flags, c.name), c.value) << c.name;
}

TEST_F(AudioFunctions, ListenerAndContextQueries)
{
   // A name that does not fit logs an error and yields the function's own fallback, such as 0, 0 0
   // 0 or an empty text. A real position is printed with three decimals, so it cannot be mistaken
   // for the fallback.
   const struct
   {
      const char* call;
      const char* result;
      const char* error;
   } cases[] = {
      {"alGetString(\"AL_GAIN\")", "", "alGetString: invalid enum name 'AL_GAIN'"},
      {"alxGetListenerf(\"AL_PITCH\")", "0", "alxGetListenerf: invalid enum name 'AL_PITCH'"},
      {"alxGetListenerf(\"AL_GAIN_LINEAR\")", "1", ""},
      {"alGetListener3f(\"al_PoSiTiOn\")", "  0.000   0.000   0.000", ""},
      {"alGetListener3f(\"AL_DIRECTION\")", "0 0 0", "alGetListener3f: invalid enum name 'AL_DIRECTION'"},
      {"alGetListeneri(\"AL_LOOPING\")", "0", "alGetListeneri: invalid enum name 'AL_LOOPING'"},
      {"alGetListeneri(\"AL_GAIN\")", "0", "alGetListeneri: invalid enum name 'AL_GAIN'"},
      {"alxListenerf(\"AL_PITCH\", 2)", "", "alxListenerf: invalid enum name 'AL_PITCH'"},
      {"alxSourcef(1, \"AL_LOOPING\", 1)", "", "cAudio_alxSourcef: invalid enum name 'AL_LOOPING'"},
      {"alListener3f(\"AL_DIRECTION\", 1, 2, 3)", "", "alListener3f: invalid enum name 'AL_DIRECTION'"},
   };
   for (const auto& c : cases)
   {
      takeError();
      EXPECT_EQ(script(std::string("return ") + c.call + ";"), c.result) << c.call;
      EXPECT_EQ(takeError(), c.error) << c.call;
   }

   const ALchar* vendor = alGetString(AL_VENDOR);
   ASSERT_NE(vendor, nullptr);
   // Read from OpenAL directly for comparison, since the text depends on the implementation.
   EXPECT_EQ(script("return alGetString(\"al_vendor\");"), vendor);

   // The script sets and reads the linear value 0.5, while OpenAL itself holds the curve's result,
   // 0.123. The conversion therefore has to work in both directions.
   script("alxListenerf(\"AL_GAIN_LINEAR\", 0.5);");
   EXPECT_EQ(script("return alxGetListenerf(\"AL_GAIN_LINEAR\");"), "0.5");
   ALfloat gain = 0;
   alGetListenerf(AL_GAIN, &gain);
   EXPECT_FLOAT_EQ(gain, 0.123f);
}

TEST_F(AudioFunctions, ListenerPositionsAsOneTextOrThreeNumbers)
{
   // The listener keeps its position between cases. The second case sets -4 5.5 6, and the three
   // refused ones after it must leave exactly that in place. Numbers are padded to seven
   // characters, but the last case shows that longer ones are printed in full.
   const struct
   {
      const char* arguments;
      const char* position;
      const char* error;
   } cases[] = {
      {"\"1 2 3\"", "  1.000   2.000   3.000", ""},
      {"-4, 5.5, 6", " -4.000   5.500   6.000", ""},
      {"\"1 2\"", " -4.000   5.500   6.000", "alListener3f: wrong number of arguments"},
      {"\"1 2 x\"", " -4.000   5.500   6.000", "alListener3f: wrong number of arguments"},
      {"7, 8", " -4.000   5.500   6.000", "alListener3f: wrong number of arguments"},
      {"1e30, 0, \"-2e30\"",
       "1000000015047466219876688855040.000   0.000 -2000000030094932439753377710080.000", ""},
   };
   for (const auto& c : cases)
   {
      takeError();
      script(std::string("alListener3f(\"AL_POSITION\", ") + c.arguments + ");");
      EXPECT_EQ(takeError(), c.error) << c.arguments;
      EXPECT_EQ(script("return alGetListener3f(\"AL_POSITION\");"), c.position) << c.arguments;
   }
}

TEST_F(AudioFunctions, ChannelVolumesStayInRange)
{
   // Setting succeeds even when the volume has to be cut, here from 2.5 to 1.
   EXPECT_EQ(script("return alxSetChannelVolume(3, 2.5);"), "1");
   EXPECT_EQ(script("return alxGetChannelVolume(3);"), "1");
   // The two results are joined into one text: 1 for success, then the volume 0 that -1 was raised
   // to.
   EXPECT_EQ(script("return alxSetChannelVolume(4, -1) @ alxGetChannelVolume(4);"), "10");
   EXPECT_EQ(script("return alxSetChannelVolume(31, 0.25) @ \" \" @ alxGetChannelVolume(31);"), "1 0.25");
   takeError();
   // Channel 31 above is the last one; 32 and -1 are refused, return 0 and log an error.
   EXPECT_EQ(script("return alxSetChannelVolume(32, 1);"), "0");
   EXPECT_EQ(takeError(), "alxSetChannelVolume: channel '32' out of range [0, 32]");
   EXPECT_EQ(script("return alxSetChannelVolume(-1, 1);"), "0");
   EXPECT_EQ(takeError(), "alxSetChannelVolume: channel '-1' out of range [0, 32]");
   // A silent channel also reads as 0, so only the error tells an invalid channel apart.
   EXPECT_EQ(script("return alxGetChannelVolume(32);"), "0");
   EXPECT_EQ(takeError(), "alxGetChannelVolume: invalid channel '32'");
}

TEST_F(AudioFunctions, SoundsByProfileAndHandle)
{
   tempDir.writeFile("sounds/long.wav", wavefiles::pcmFile(1, 16, 22050));
   script("datablock AudioDescription(Normal) { volume = 1; type = 2; };"
          "datablock AudioProfile(Long) { description = Normal; filename = \"sounds/long.wav\"; };"
          "datablock AudioProfile(Silent) { filename = \"sounds/long.wav\"; };");

   // Creating a source hands out a handle without starting it. Playing that handle starts the same
   // sound and returns the same number.
   const S32 created = std::stoi(script("return alxCreateSource(Long);"));
   ASSERT_GT(created, 0);
   EXPECT_EQ(script("return alxIsPlaying(" + std::to_string(created) + ");"), "0");
   EXPECT_EQ(script("return alxPlay(" + std::to_string(created) + ");"), std::to_string(created));
   EXPECT_EQ(script("return alxIsPlaying(" + std::to_string(created) + ");"), "1");

   // Given a profile instead of a handle, alxPlay makes a new sound, whose handle is higher than
   // the earlier one.
   const S32 played = std::stoi(script("return alxPlay(Long);"));
   EXPECT_GT(played, created);
   EXPECT_EQ(script("return alxIsPlaying(" + std::to_string(played) + ");"), "1");
   // Three zeros joined: a profile without a description, a name that no profile has, and handle
   // 0, which no sound ever gets.
   EXPECT_EQ(script("return alxCreateSource(Silent) @ alxCreateSource(NoSuchProfile) @ alxIsPlaying(0);"), "000");
   // Nothing made, no handle: a streamed file that is missing, a buffered one that does
   // not decode.
   tempDir.writeFile("sounds/bad.ogg", "not an ogg file");
   script("datablock AudioDescription(Music) { volume = 1; isStreaming = true; };"
          "datablock AudioProfile(Gone) { description = Music; filename = \"sounds/gone.ogg\"; };"
          "datablock AudioProfile(Bad) { description = Normal; filename = \"sounds/bad.ogg\"; };");
   EXPECT_EQ(script("return alxPlay(Gone) @ alxPlay(Bad);"), "00");

   // A source parameter by name, and the channel's volume reaching the playing sound.
   script("alxSourcef(" + std::to_string(played) + ", \"AL_GAIN_LINEAR\", 0.5);");
   AudioSourceSlot* slot = Audio::alxFindSlot(U32(played));
   ASSERT_NE(slot, nullptr);
   ALfloat gain = 0;
   alGetSourcef(slot->source, AL_GAIN, &gain);
   EXPECT_FLOAT_EQ(gain, 0.123f);
   // Normal has type 2, so this channel governs the sound: its own 0.5 times the channel's 0.5 is
   // 0.25, and the curve is applied to that product.
   script("alxSetChannelVolume(2, 0.5);");
   alGetSourcef(slot->source, AL_GAIN, &gain);
   EXPECT_FLOAT_EQ(gain, Audio::linearToGain(0.25f));

   // "0" is no handle: it names a profile, and there is none of that name.
   capture.clear();
   EXPECT_EQ(script("return alxPlay(\"0\");"), "0");
   EXPECT_TRUE(capture.contains("Unable to locate audio profile or handle: 0"));

   // Both sounds are playing at this point, and only the one named here may go on.
   script("alxStopAllBut(" + std::to_string(played) + ");");
   EXPECT_EQ(script("return alxIsPlaying(" + std::to_string(created) + ");"), "0");
   EXPECT_EQ(script("return alxIsPlaying(" + std::to_string(played) + ");"), "1");
   script("alxStop(" + std::to_string(played) + ");");
   EXPECT_EQ(script("return alxIsPlaying(" + std::to_string(played) + ");"), "0");
   script("alxPlay(Long); alxPlay(Long); alxStopAll();");
   // A handle of 0 marks a free slot, so this checks that none of the sounds is still held.
   for (U32 i = 0; i < Audio::sourceTable.count; ++i)
      EXPECT_EQ(Audio::sourceTable.slots[i].handle, 0u);
}

TEST_F(AudioFunctions, StartingTheDriverAgainRestartsItAndRegistersNothingMore)
{
   tempDir.writeFile("sounds/long.wav", wavefiles::pcmFile(1, 16, 22050));
   script("datablock AudioDescription(Normal) { volume = 1; };"
          "datablock AudioProfile(Long) { description = Normal; filename = \"sounds/long.wav\"; };");
   // Belongs to the first run of the driver; after the restart it must no longer name a playing
   // sound.
   const std::string handle = script("return alxPlay(Long);");
   EXPECT_EQ(script("return alxIsPlaying(" + handle + ");"), "1");

   // A reader of our own for ".wav": it stays the newest, so no second registration.
   static ResourceManager::CreateFunction ours = [](Stream*) -> ResourceInstance* { return nullptr; };
   gResourceManager->registerExtension(".wav", ours);
   EXPECT_EQ(script("return OpenALInitDriver();"), "1");
   EXPECT_EQ(gResourceManager->getCreateFunction("x.wav"), ours);
   // The reader for the other format is still registered after the restart.
   EXPECT_NE(gResourceManager->getCreateFunction("x.ogg"), nullptr);
   EXPECT_EQ(script("return alxIsPlaying(" + handle + ");"), "0");
   EXPECT_EQ(Audio::sourceTable.count, Audio::MaxSources);
   // The same profile can be played again under the restarted driver.
   EXPECT_NE(script("return alxPlay(Long);"), "0");

   script("OpenALShutdownDriver();");
   // Once the driver is down there is no current context, and playing simply returns 0.
   EXPECT_EQ(alcGetCurrentContext(), nullptr);
   EXPECT_EQ(script("return alxPlay(Long);"), "0");
}
