/*
 * Encodes short pieces of music into Ogg files in memory, reads them with readOggSound and
 * compares the SoundData with what referenceDecode makes of the same bytes. Some tests first
 * rewrite the granule position of the last page, so that the length claimed and the samples held
 * differ. The size limit is a console variable and outlives a test, so the fixture starts the
 * console before a test body and resets the variable after it.
 */
#include "audio/oggReader.h"
#include "core/memStream.h"
#include "harness/consoleHarness.h"
#include "oggFiles.h"

#include <gtest/gtest.h>
#include <malloc.h>

using namespace oggfiles;

namespace
{
class OggSounds : public ::testing::Test
{
protected:
   OggSounds() { morvel::test::startConsole(); }
   ~OggSounds() override { Con::setVariable("$pref::Audio::maxDecodedBytes", ""); }

   static bool decode(std::string bytes, SoundData* sound)
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      return readOggSound(stream, sound);
   }
};
} // namespace

TEST_F(OggSounds, MonoAndStereoFilesDecodeWholeAtTheirRate)
{
   const struct
   {
      U32 channels;
      U32 rate;
      ALenum format;
   } cases[] = {{1, 22050, AL_FORMAT_MONO16}, {2, 11025, AL_FORMAT_STEREO16}};
   for (const auto& c : cases)
   {
      const std::string file = encode(c.channels, c.rate, music(c.channels, c.rate, 0.2), 3);
      SoundData sound;
      ASSERT_TRUE(decode(file, &sound));
      EXPECT_EQ(sound.format, c.format);
      EXPECT_EQ(sound.rate, c.rate);
      const std::vector<S16> expected = referenceDecode(file);
      // The size is in bytes: 0.2 s is 4410 mono frames of 2 bytes or 2205 stereo frames of 4, so
      // 8820 either way.
      ASSERT_EQ(sound.size, expected.size() * 2);
      EXPECT_EQ(std::memcmp(sound.bytes, expected.data(), sound.size), 0);
   }
}

TEST_F(OggSounds, ASoundHoldsTheSamplesThatDecodeNotWhatTheFileClaims)
{
   // A last granule position claiming far more than the file holds (a 134-million-sample
   // claim once took half a gigabyte): the sound is what decodes, its buffer no larger.
   for (const S64 claim : {S64(4410 + 5000), S64(100) << 20})
   {
      std::string file = encode(1, 22050, music(1, 22050, 0.2), 3);
      setGranule(file, lastPage(file), claim);
      const std::vector<S16> decoded = referenceDecode(file);
      ASSERT_LT(decoded.size(), 4410u + 5000u);
      SoundData sound;
      ASSERT_TRUE(decode(file, &sound)) << claim;
      ASSERT_EQ(sound.size, decoded.size() * 2) << claim;
      EXPECT_EQ(std::memcmp(sound.bytes, decoded.data(), sound.size), 0) << claim;
      // At most 131072 bytes, where the larger claim, 100 << 20 samples of 2 bytes, would ask for
      // 209715200.
      EXPECT_LE(malloc_usable_size(sound.bytes), 2 * 64 * 1024u) << claim;
   }
   // A file that claims less than it holds gives what it claims.
   std::string shorter = encode(1, 22050, music(1, 22050, 0.2), 3);
   setGranule(shorter, lastPage(shorter), 1000);
   SoundData cut;
   ASSERT_TRUE(decode(shorter, &cut));
   EXPECT_EQ(cut.size, 1000u * 2);
}

TEST_F(OggSounds, NothingIsAllocatedBeyondTheLimitOrForMoreThanTwoChannels)
{
   const std::string mono = encode(1, 22050, music(1, 22050, 0.2), 3);
   const U32 bytes = 4410 * 2;
   SoundData fits, over, threeChannels, claimsTerabytes;
   // The limit is inclusive: a sound of 8820 bytes passes at 8820 and is refused at 8819.
   Con::setVariable("$pref::Audio::maxDecodedBytes", std::to_string(bytes).c_str());
   EXPECT_TRUE(decode(mono, &fits));
   Con::setVariable("$pref::Audio::maxDecodedBytes", std::to_string(bytes - 1).c_str());
   EXPECT_FALSE(decode(mono, &over));
   EXPECT_EQ(over.bytes, nullptr);

   // The 8819-byte limit has to go first. Three channels for 0.1 s are 2205 * 3 * 2 = 13230 bytes,
   // so the size alone could refuse the file and the channel count would go untested.
   Con::setVariable("$pref::Audio::maxDecodedBytes", "");
   EXPECT_FALSE(decode(encode(3, 22050, music(3, 22050, 0.1), 3), &threeChannels));
   std::string huge = mono;
   setGranule(huge, lastPage(huge), S64(1) << 40);
   EXPECT_FALSE(decode(huge, &claimsTerabytes));
   EXPECT_EQ(claimsTerabytes.bytes, nullptr);
}
