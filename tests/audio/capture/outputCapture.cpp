// What the mixer really plays, recorded by OpenAL's wave writer: mono 16-bit at the
// clips' rate, with nothing between the sources and the file (no limiter, no dither).
// OpenAL reads its configuration once per process, so every test here runs in a
// process of its own (as ctest runs them) and writes the configuration first.
#include "audio/oggReader.h"
#include "core/memStream.h"
#include "audioTest.h"
#include "oggFiles.h"
#include "waveFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace wavefiles;

namespace
{
constexpr U32 Rate = 22050;
/// Loudness is measured over windows of 10 ms.
constexpr U32 Window = Rate / 100;

class OutputCapture : public morvel::test::AudioTest
{
protected:
   void SetUp() override
   {
      static bool configured = false;
      if (configured)
         GTEST_SKIP() << "OpenAL reads its configuration once per process: run one capture test per process";
      configured = true;
      tempDir.writeFile("alsoft.conf", "[general]\nchannels = mono\nsample-type = int16\nfrequency = " +
                                          std::to_string(Rate) +
                                          "\nhrtf = false\noutput-limiter = false\ndither = false\n"
                                          "[wave]\nfile = " + tempDir / "output.wav" + "\n");
      ::setenv("ALSOFT_DRIVERS", "wave", 1);
      ::setenv("ALSOFT_CONF", (tempDir / "alsoft.conf").c_str(), 1);
      ASSERT_TRUE(Audio::OpenALInit());
   }

   /// Plays a sound and waits for its end.
   void playToTheEnd(AudioSourceSlot* slot)
   {
      ASSERT_NE(slot, nullptr);
      const U32 handle = Audio::alxPlay(slot);
      ASSERT_TRUE(waitUntil([&] { return !Audio::alxIsPlaying(handle); }));
   }

   /// Waits until the wave writer has written `seconds` of sound: it mixes in step with
   /// the clock, so on a busy machine it may fall behind any fixed sleep.
   bool waitForRecorded(F64 seconds)
   {
      // A little more than the file's header, whatever form the writer gives it.
      const std::uintmax_t header = 128;
      const std::uintmax_t wanted = header + std::uintmax_t(seconds * Rate) * sizeof(S16);
      return waitUntil([&] {
         std::error_code unreadable;
         const std::uintmax_t size = std::filesystem::file_size(tempDir / "output.wav", unreadable);
         return !unreadable && size >= wanted;
      });
   }

   /// Shuts the driver down (the writer completes the file) and gives the samples.
   std::vector<S16> recorded()
   {
      Audio::OpenALShutdown();
      std::ifstream in(tempDir / "output.wav", std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::string file = bytes.str();
      auto u32 = [&](size_t at) {
         return U32(U8(file[at])) | U32(U8(file[at + 1])) << 8 | U32(U8(file[at + 2])) << 16 |
                U32(U8(file[at + 3])) << 24;
      };
      std::vector<S16> samples;
      for (size_t at = 12; at + 8 <= file.size(); at += 8 + ((u32(at + 4) + 1) & ~1u))
         if (file.compare(at, 4, "data") == 0)
         {
            const size_t end = std::min<size_t>(file.size(), at + 8 + u32(at + 4));
            for (size_t i = at + 8; i + 1 < end; i += 2)
               samples.push_back(S16(U16(U8(file[i])) | U16(U8(file[i + 1])) << 8));
            break;
         }
      return samples;
   }

   /// A streamed sound of the file, played with the audio layer updated as the frame
   /// step updates it (every 125 ms): until it ends, or for `seconds` while it loops.
   void playStreamed(const char* fileName, bool looping, F64 seconds = 0)
   {
      const U32 handle = Audio::alxPlay(makeSound(fileName, 1.0f, looping, 0, true));
      ASSERT_NE(handle, 0u);
      const auto start = std::chrono::steady_clock::now();
      auto elapsed = [&] { return std::chrono::duration<F64>(std::chrono::steady_clock::now() - start).count(); };
      while (looping ? elapsed() < seconds : Audio::alxIsPlaying(handle))
      {
         ASSERT_LT(elapsed(), 10.0);
         std::this_thread::sleep_for(std::chrono::milliseconds(125));
         Audio::alxUpdate();
      }
      Audio::alxStopHandle(handle);
   }

   /// The 16-bit samples an Ogg file decodes to.
   static std::vector<S16> decoded(std::string file)
   {
      MemStream stream(U32(file.size()), file.data(), true, false);
      SoundData sound;
      EXPECT_TRUE(readOggSound(stream, &sound));
      const S16* samples = reinterpret_cast<const S16*>(sound.bytes);
      return std::vector<S16>(samples, samples + sound.size / 2);
   }

   /// How alike the played samples are to the expected ones from where they start
   /// sounding: the normalised correlation at the best of a few alignments (the mixer
   /// may start a sound a few samples into its first update).
   static F64 correlation(const std::vector<S16>& played, const std::vector<S16>& expected)
   {
      auto start = std::find_if(played.begin(), played.end(), [](S16 sample) { return sample != 0; });
      if (start == played.end())
         return 0;
      const size_t from = size_t(start - played.begin());
      F64 best = 0;
      for (size_t lag = 0; lag < 64 && lag <= from; ++lag)
      {
         F64 cross = 0, ours = 0, theirs = 0;
         for (size_t i = 0; i < expected.size() && from - lag + i < played.size(); ++i)
         {
            cross += F64(expected[i]) * played[from - lag + i];
            ours += F64(expected[i]) * expected[i];
            theirs += F64(played[from - lag + i]) * played[from - lag + i];
         }
         if (ours > 0 && theirs > 0)
            best = std::max(best, cross / std::sqrt(ours * theirs));
      }
      return best;
   }

   /// Root-mean-square level of each 10 ms window.
   static std::vector<F64> levels(const std::vector<S16>& samples)
   {
      std::vector<F64> out;
      for (size_t start = 0; start + Window <= samples.size(); start += Window)
      {
         F64 sum = 0;
         for (size_t i = start; i < start + Window; ++i)
            sum += F64(samples[i]) * samples[i];
         out.push_back(std::sqrt(sum / Window));
      }
      return out;
   }

   static F64 median(std::vector<F64> values)
   {
      if (values.empty())
         return 0;
      std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
      return values[values.size() / 2];
   }

   /// The runs of sounding windows (above a thousandth of full scale), each as the
   /// levels of its windows without the first and last (where sounds fade in and out).
   static std::vector<std::vector<F64>> sounds(const std::vector<F64>& windowLevels)
   {
      std::vector<std::vector<F64>> runs;
      bool inRun = false;
      for (F64 level : windowLevels)
      {
         const bool sounding = level > 32.767;
         if (sounding && !inRun)
            runs.emplace_back();
         if (sounding)
            runs.back().push_back(level);
         inRun = sounding;
      }
      for (auto& run : runs)
         if (run.size() >= 2)
            run = std::vector<F64>(run.begin() + 1, run.end() - 1);
      return runs;
   }
};
} // namespace

TEST_F(OutputCapture, HalfVolumeIsTheCurvesGainOfFullVolume)
{
   tempDir.writeFile("tone.wav", toneFile(440, 0.3, Rate));
   playToTheEnd(makeSound("tone.wav", 1.0f));
   std::this_thread::sleep_for(std::chrono::milliseconds(60));
   playToTheEnd(makeSound("tone.wav", 0.5f));

   const auto runs = sounds(levels(recorded()));
   ASSERT_EQ(runs.size(), 2u);
   ASSERT_GE(runs[0].size(), 20u);
   ASSERT_GE(runs[1].size(), 20u);
   EXPECT_NEAR(median(runs[1]) / median(runs[0]), 0.123, 0.123 * 0.01);
}

TEST_F(OutputCapture, AChannelVolumeReachesAPlayingSound)
{
   tempDir.writeFile("tone.wav", toneFile(440, 0.5, Rate));
   AudioSourceSlot* slot = makeSound("tone.wav", 1.0f, false, 7);
   ASSERT_NE(slot, nullptr);
   const U32 handle = Audio::alxPlay(slot);
   ASSERT_TRUE(waitUntil([&] {
      ALfloat played = 0;
      alGetSourcef(slot->source, AL_SEC_OFFSET, &played);
      return played >= 0.1f;
   }));
   Audio::channelVolume[7] = 0.5f;
   Audio::alxApplyChannelVolume(7);
   ASSERT_TRUE(waitUntil([&] { return !Audio::alxIsPlaying(handle); }));

   const auto runs = sounds(levels(recorded()));
   ASSERT_EQ(runs.size(), 1u);
   const F64 loudest = *std::max_element(runs[0].begin(), runs[0].end());
   std::vector<F64> before, after;
   for (F64 level : runs[0])
      (level > loudest / 2 ? before : after).push_back(level);
   ASSERT_GE(before.size(), 3u);
   ASSERT_GE(after.size(), 3u);
   EXPECT_NEAR(median(after) / median(before), 0.123, 0.123 * 0.01);
}

TEST_F(OutputCapture, AStoppedSoundIsSilentAtOnce)
{
   tempDir.writeFile("tone.wav", toneFile(440, 0.2, Rate));
   AudioSourceSlot* slot = makeSound("tone.wav", 1.0f, true);
   ASSERT_NE(slot, nullptr);
   Audio::alxPlay(slot);
   ASSERT_TRUE(waitForRecorded(0.3));
   Audio::alxStop(slot);
   ASSERT_TRUE(waitForRecorded(0.5));

   const std::vector<S16> samples = recorded();
   ASSERT_GT(samples.size(), Rate / 2);
   const auto runs = sounds(levels(samples));
   ASSERT_EQ(runs.size(), 1u) << "the loop played through its end once, then stopped";
   EXPECT_GE(runs[0].size(), 20u);
   const std::vector<S16> tail(samples.end() - Rate / 10, samples.end());
   EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](S16 sample) { return sample == 0; }));
}

TEST_F(OutputCapture, AnOggClipPlaysTheSamplesItDecodesTo)
{
   std::string clip = oggfiles::encode(1, Rate, oggfiles::music(1, Rate, 0.3), 9);
   tempDir.writeFile("clip.ogg", clip);
   playToTheEnd(makeSound("clip.ogg", 1.0f));
   EXPECT_GT(correlation(recorded(), decoded(clip)), 0.99);
}

TEST_F(OutputCapture, ALoopingOggStreamPlaysOnPastItsLengthWithoutAGap)
{
   // 0.1 s a loop: sixteen buffers hold 1.6 s, so the refills after a rewind are heard.
   std::string clip = oggfiles::encode(1, Rate, oggfiles::music(1, Rate, 0.1), 9);
   tempDir.writeFile("loop.ogg", clip);
   playStreamed("loop.ogg", true, 2.5);
   const std::vector<S16> once = decoded(clip);
   std::vector<S16> loops;
   while (loops.size() < 2 * Rate)
      loops.insert(loops.end(), once.begin(), once.end());
   const std::vector<S16> played = recorded();
   const auto runs = sounds(levels(played));
   ASSERT_EQ(runs.size(), 1u) << "no silence between the loops";
   EXPECT_GE(runs[0].size(), 200u);
   EXPECT_GT(correlation(played, loops), 0.99);
}

TEST_F(OutputCapture, ANonLoopingOggStreamEndsAfterItsLength)
{
   std::string clip = oggfiles::encode(1, Rate, oggfiles::music(1, Rate, 0.3), 9);
   tempDir.writeFile("clip.ogg", clip);
   playStreamed("clip.ogg", false);
   std::this_thread::sleep_for(std::chrono::milliseconds(200));
   const std::vector<S16> played = recorded();
   const auto runs = sounds(levels(played));
   ASSERT_EQ(runs.size(), 1u);
   EXPECT_NEAR(F64(runs[0].size()), 28.0, 2.0) << "0.3 s without its first and last windows";
   EXPECT_GT(correlation(played, decoded(clip)), 0.99);
}

TEST_F(OutputCapture, AWaveStreamWhoseDataClaimsTooMuchPlaysItsSamplesThenSilence)
{
   std::string tone = toneFile(440, 0.2, Rate);
   // The data chunk's size field (after "RIFF", size, "WAVE" and the 24-byte "fmt ").
   tone.replace(40, 4, std::string("\xff\xff\xff\x00", 4));
   tempDir.writeFile("tone.wav", tone);
   playStreamed("tone.wav", false);
   std::this_thread::sleep_for(std::chrono::milliseconds(200));
   const std::vector<S16> played = recorded();
   const auto runs = sounds(levels(played));
   ASSERT_EQ(runs.size(), 1u);
   EXPECT_NEAR(F64(runs[0].size()), 18.0, 2.0) << "0.2 s without its first and last windows";
   const std::vector<S16> tail(played.end() - Rate / 10, played.end());
   EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](S16 sample) { return sample == 0; }));
}
