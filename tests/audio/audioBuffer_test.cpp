/*
 * Checks how sound files become OpenAL buffers. Each test writes files into a temporary directory,
 * finds them through AudioBuffer::find and calls getALBuffer, which needs an open driver and gives
 * 0 when there is no usable sound. The tests then ask OpenAL what the buffer holds, covering wave
 * and Ogg decoding, the fallback from one name to the other, driver restarts and the bound on
 * decoded bytes. The order matters: find works without a driver, but a buffer name is good only
 * until the next Audio::OpenALInit.
 */
#include "audioTest.h"
#include "oggFiles.h"
#include "waveFiles.h"

#include <gtest/gtest.h>

using namespace wavefiles;

namespace
{
class AudioBuffers : public morvel::test::AudioTest
{
protected:
   // Sizes are in bytes, not frames. A value-initialised Layout, all zeros, is what the cases
   // expect of a refused file.
   struct Layout
   {
      ALint channels;
      ALint bits;
      ALint size;
      ALint rate;
   };

   /// What OpenAL holds for the buffer of a file; channels 0 when it gives none.
   Layout loaded(const std::string& name, const std::string& bytes)
   {
      tempDir.writeFile(name, bytes);
      Resource<AudioBuffer> buffer = AudioBuffer::find(name.c_str());
      Layout layout{0, 0, 0, 0};
      // A file may fail here, when it is found, or below, when its buffer is made; both count as
      // no buffer.
      if (!buffer)
         return layout;
      const ALuint al = buffer->getALBuffer();
      if (!al)
         return layout;
      alGetBufferi(al, AL_CHANNELS, &layout.channels);
      alGetBufferi(al, AL_BITS, &layout.bits);
      alGetBufferi(al, AL_SIZE, &layout.size);
      alGetBufferi(al, AL_FREQUENCY, &layout.rate);
      return layout;
   }
};

// Tag 1 (PCM), mono, 22050 Hz, 16 bits: the good format chunk that the container cases vary
// around.
const std::string Fmt16 = chunk("fmt ", format(1, 1, 22050, 16));
const std::string Samples = std::string(100, 'x');
} // namespace

TEST_F(AudioBuffers, WaveFilesGiveBuffersOfTheirPCMFormatOrNone)
{
   ASSERT_TRUE(Audio::OpenALInit());
   // Sizes follow from the frames: 50 mono 16-bit frames are 100 bytes. In the case that claims
   // 100000 bytes, 62 are there and a stereo 16-bit frame takes 4, so 60 are kept. A RIFF size of
   // 4 + 24 covers the WAVE tag and the fmt chunk (8 + 16) only, which puts the data outside it.
   // Chunks of odd size are padded to an even one, so a reader that misses the pad byte loses the
   // data chunk.
   const struct
   {
      const char* what;
      std::string file;
      Layout expected;
   } cases[] = {
      {"mono 16-bit", pcmFile(1, 16, 50, 11025), {1, 16, 100, 11025}},
      {"stereo 8-bit", pcmFile(2, 8, 50), {2, 8, 100, 22050}},
      {"mono 8-bit", pcmFile(1, 8, 30), {1, 8, 30, 22050}},
      {"stereo 16-bit", pcmFile(2, 16, 30), {2, 16, 120, 22050}},
      {"an 18-byte fmt chunk", riff(chunk("fmt ", format(1, 1, 22050, 16, 2)) + chunk("data", Samples)),
       {1, 16, 100, 22050}},
      {"an odd-sized chunk before the data", riff(Fmt16 + chunk("LIST", "abc") + chunk("data", Samples)),
       {1, 16, 100, 22050}},
      {"a second data chunk", riff(Fmt16 + chunk("data", Samples) + chunk("data", std::string(40, 'y'))),
       {1, 16, 100, 22050}},
      {"data claiming more than the file holds: what is there, in whole frames",
       riff(chunk("fmt ", format(1, 2, 22050, 16)) + chunk("data", std::string(62, 'x'), 100000)),
       {2, 16, 60, 22050}},
      {"a RIFF size past the file", riff(Fmt16 + chunk("data", Samples), 0xFFFFFFFF), {1, 16, 100, 22050}},
      {"float samples", riff(chunk("fmt ", format(3, 1, 22050, 32)) + chunk("data", Samples)), {}},
      {"an extensible format", riff(chunk("fmt ", format(0xFFFE, 1, 22050, 16, 24)) + chunk("data", Samples)), {}},
      {"data before fmt", riff(chunk("data", Samples) + Fmt16), {}},
      {"a fmt chunk shorter than PCM's", riff(chunk("fmt ", format(1, 1, 22050, 16).substr(0, 14)) + chunk("data", Samples)), {}},
      {"three channels", riff(chunk("fmt ", format(1, 3, 22050, 16)) + chunk("data", Samples)), {}},
      {"no channels", riff(chunk("fmt ", format(1, 0, 22050, 16)) + chunk("data", Samples)), {}},
      {"24-bit samples", riff(chunk("fmt ", format(1, 1, 22050, 24)) + chunk("data", Samples)), {}},
      {"a RIFF size that ends before the data", riff(Fmt16 + chunk("data", Samples), 4 + 24), {}},
      {"a chunk claiming more than the file holds before the data",
       riff(Fmt16 + chunk("LIST", "abcd", 0xFFFFFFF0) + chunk("data", Samples)), {}},
      {"a cut header", riff(Fmt16).substr(0, 10), {}},
      {"no data", riff(Fmt16), {}},
   };
   U32 index = 0;
   for (const auto& c : cases)
   {
      // A new name for every case; a repeated one could give back the resource already loaded.
      const Layout got = loaded("sounds/case" + std::to_string(index++) + ".wav", c.file);
      EXPECT_EQ(got.channels, c.expected.channels) << c.what;
      EXPECT_EQ(got.bits, c.expected.bits) << c.what;
      EXPECT_EQ(got.size, c.expected.size) << c.what;
      EXPECT_EQ(got.rate, c.expected.rate) << c.what;
   }
}

TEST_F(AudioBuffers, OggFilesGiveSixteenBitBuffersOfTheirChannels)
{
   ASSERT_TRUE(Audio::OpenALInit());
   const struct
   {
      U32 channels;
      U32 rate;
      // A tenth of a second: 4410 frames of two 16-bit channels take 4 bytes each, and 1102.5
      // frames at 11025 Hz are cut to 1102 of 2 bytes each.
      Layout expected;
   } cases[] = {{2, 44100, {2, 16, 4410 * 4, 44100}}, {1, 11025, {1, 16, 1102 * 2, 11025}}};
   for (const auto& c : cases)
   {
      const Layout got =
         loaded("sounds/" + std::to_string(c.channels) + ".ogg",
                oggfiles::encode(c.channels, c.rate, oggfiles::music(c.channels, c.rate, 0.1), 1));
      EXPECT_EQ(got.channels, c.expected.channels);
      EXPECT_EQ(got.bits, c.expected.bits);
      EXPECT_EQ(got.size, c.expected.size);
      EXPECT_EQ(got.rate, c.expected.rate);
   }
   // The name alone does not make a sound; content that does not decode gives no buffer.
   EXPECT_EQ(loaded("sounds/text.ogg", "not an ogg file").channels, 0);
}

TEST_F(AudioBuffers, AWaveNameFallsBackToTheOggOfTheSameNameOnce)
{
   ASSERT_TRUE(Audio::OpenALInit());
   tempDir.writeFile("sounds/hit.ogg", oggfiles::encode(1, 22050, oggfiles::music(1, 22050, 0.1), 1));
   Resource<AudioBuffer> first = AudioBuffer::find("sounds/hit.wav");
   ASSERT_TRUE(first);
   EXPECT_STREQ(first->getFileName(), "sounds/hit.ogg");
   EXPECT_NE(first->getALBuffer(), 0u);
   // The fallback ignores case and ends at the resource already loaded, so the Ogg file is not
   // held twice under two names.
   Resource<AudioBuffer> second = AudioBuffer::find("sounds/HIT.WAV");
   EXPECT_EQ(second.getObject(), first.getObject());
   EXPECT_EQ(AudioBuffer::find("sounds/hit.ogg").getObject(), first.getObject());

   // The wave file itself wins once it exists.
   tempDir.writeFile("sounds/bell.wav", pcmFile(1, 16, 10));
   // Its content is no sound, which does not matter: only the name chosen is checked.
   tempDir.writeFile("sounds/bell.ogg", "an ogg");
   EXPECT_STREQ(AudioBuffer::find("sounds/bell.wav")->getFileName(), "sounds/bell.wav");
   EXPECT_FALSE(AudioBuffer::find("sounds/missing.wav"));
}

TEST_F(AudioBuffers, AResourceOfAnotherKindIsNoBuffer)
{
   // Makes .txt loadable, so find does get a resource and has to refuse it for its type, not for
   // being missing.
   gResourceManager->registerExtension(".txt", [](Stream*) { return new ResourceInstance(); });
   tempDir.writeFile("notes.txt", "text");
   EXPECT_FALSE(AudioBuffer::find("notes.txt"));
}

// A restart makes the stored buffer names stale, and the new device may give the same number to
// another sound, so a name alone cannot show that a buffer is still its own.
TEST_F(AudioBuffers, BuffersFromBeforeARestartAreRemadeWithTheirOwnSamples)
{
   tempDir.writeFile("sounds/a.wav", pcmFile(1, 16, 100));
   tempDir.writeFile("sounds/b.wav", pcmFile(1, 16, 300));
   Resource<AudioBuffer> a = AudioBuffer::find("sounds/a.wav");
   Resource<AudioBuffer> b = AudioBuffer::find("sounds/b.wav");
   EXPECT_EQ(a->getALBuffer(), 0u) << "no driver yet";
   ASSERT_TRUE(Audio::OpenALInit());
   const ALuint before = a->getALBuffer();
   ASSERT_NE(before, 0u);
   // While the driver stays open a second call returns the same buffer and does not make another.
   EXPECT_EQ(a->getALBuffer(), before);
   ASSERT_NE(b->getALBuffer(), 0u);

   // The new device hands out its names afresh: b may now get the name a had.
   ASSERT_TRUE(Audio::OpenALInit());
   auto sizeOf = [](ALuint buffer) {
      ALint size = 0;
      alGetBufferi(buffer, AL_SIZE, &size);
      return size;
   };
   // b is asked first so that it can take the name a had. 300 frames of 2 bytes are 600 and 100
   // frames are 200; swapped samples would swap the sizes.
   EXPECT_EQ(sizeOf(b->getALBuffer()), 600);
   EXPECT_EQ(sizeOf(a->getALBuffer()), 200);
   EXPECT_NE(a->getALBuffer(), b->getALBuffer());
}

TEST_F(AudioBuffers, DecodedSoundsTogetherStayWithinTheirBound)
{
   ASSERT_TRUE(Audio::OpenALInit());
   // Room for one 600-byte sound and the 200-byte one, but not for both sounds of 600.
   Con::setVariable("$pref::Audio::maxTotalDecodedBytes", "1000");
   tempDir.writeFile("sounds/a.wav", pcmFile(1, 16, 300));
   tempDir.writeFile("sounds/b.wav", pcmFile(1, 16, 300));
   tempDir.writeFile("sounds/c.wav", pcmFile(1, 16, 100));
   Resource<AudioBuffer> a = AudioBuffer::find("sounds/a.wav");
   Resource<AudioBuffer> b = AudioBuffer::find("sounds/b.wav");
   Resource<AudioBuffer> c = AudioBuffer::find("sounds/c.wav");
   // A baseline, so that bytes already counted do not disturb the sums below.
   const U64 before = AudioBuffer::decodedBytes();
   ASSERT_NE(a->getALBuffer(), 0u);
   EXPECT_EQ(AudioBuffer::decodedBytes(), before + 600);
   capture.clear();
   // 600 + 600 would be 1200. The refused sound must add nothing to the total, or c would not fit
   // afterwards.
   EXPECT_EQ(b->getALBuffer(), 0u);
   EXPECT_TRUE(capture.contains("AudioBuffer: 'sounds/b.wav' not loaded: decoded sounds would take more than "
                                "$pref::Audio::maxTotalDecodedBytes (1000 bytes)."));
   // 600 + 200 = 800 fits: one refusal does not close the way for smaller sounds.
   EXPECT_NE(c->getALBuffer(), 0u);
   EXPECT_EQ(AudioBuffer::decodedBytes(), before + 800);

   // Buffers let go give their room back; a driver restart drops every buffer.
   a = Resource<AudioBuffer>();
   // Dropping the last handle leaves the resource cached; the purge deletes it and its 600 bytes
   // leave the total.
   gResourceManager->purge();
   EXPECT_EQ(AudioBuffer::decodedBytes(), before + 200);
   // The refusal was not final: with 200 bytes in use, b now fits at 800.
   EXPECT_NE(b->getALBuffer(), 0u);
   ASSERT_TRUE(Audio::OpenALInit());
   EXPECT_EQ(AudioBuffer::decodedBytes(), 0u);
   EXPECT_NE(b->getALBuffer(), 0u);
   // Only b has been made again since the restart, so the total is its 600 bytes without the
   // baseline.
   EXPECT_EQ(AudioBuffer::decodedBytes(), 600u);
   Con::setVariable("$pref::Audio::maxTotalDecodedBytes", "");
}
