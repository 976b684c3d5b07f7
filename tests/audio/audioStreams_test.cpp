// Streamed sounds on OpenAL's null output: how a stream fills, refills, loops and
// drains its queue, the kinds of stream a name gives, what a stream reads of a wave
// file, and what stopping lets go of.
#include "audio/oggMixedStreamSource.h"
#include "audio/vorbisStreamSource.h"
#include "audio/wavStreamSource.h"
#include "audioTest.h"
#include "core/memStream.h"
#include "oggFiles.h"
#include "waveFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace wavefiles;

namespace
{
// Builds small wave and Ogg files in the scratch folder, opens them as streams and compares what
// OpenAL reports about each source with sizes worked out from the file's length. Making a stream
// already fills its queue, so many checks need no playback; the two playback tests call
// updateBuffers themselves, while release is left to Audio::alxUpdate. Slots live in the shared
// Audio::sourceTable, so tests stop or release a sound before counting what is held. The last test
// reads wave data straight from memory and needs no driver.
constexpr U32 Chunk = QueuedStreamSource::ChunkSize;

/// A mono 16-bit file of exactly that many bytes of PCM, at a rate that plays 32 KB in
/// about 85 ms.
std::string monoBytes(U32 bytes, U32 rate = 192000)
{
   // A mono 16-bit frame is two bytes, so 100 bytes ask for 50 frames. Pass even counts: an odd
   // one loses its last byte in the division.
   return pcmFile(1, 16, bytes / 2, rate);
}

class AudioStreams : public morvel::test::AudioTest
{
protected:
   void SetUp() override { ASSERT_TRUE(Audio::OpenALInit()); }

   // Puts the arguments in makeSound's order, where volume comes before looping, and fixes channel
   // 0 and streaming. The result is null when the stream cannot be started, so callers check it
   // before using the slot.
   static AudioSourceSlot* makeStream(const char* fileName, bool looping = false, F32 volume = 1.0f)
   {
      return makeSound(fileName, volume, looping, 0, true);
   }

   static ALint sourceValue(const AudioSourceSlot* slot, ALenum what)
   {
      // Starts at -1, which is neither AL_FALSE nor an empty queue's count, so a query that writes
      // nothing cannot pass for a real zero.
      ALint value = -1;
      alGetSourcei(slot->source, what, &value);
      return value;
   }

   /// The buffers on the source's queue, in order. The source is played and stopped at
   /// once (so that every buffer counts as played and can be taken off) and the queue
   /// put back as it was.
   static std::vector<ALuint> queuedBuffers(const AudioSourceSlot* slot)
   {
      // Stopping a source that has never played does nothing in OpenAL, so it has to be played
      // first for the stop to mark its buffers as played. Use this only before a test's own
      // alxPlay, since it would cut off a sound in progress.
      alSourcePlay(slot->source);
      alSourceStop(slot->source);
      std::vector<ALuint> buffers(size_t(sourceValue(slot, AL_BUFFERS_QUEUED)));
      alSourceUnqueueBuffers(slot->source, ALsizei(buffers.size()), buffers.data());
      // Buffers come off oldest first, so queueing the same array again restores the order.
      alSourceQueueBuffers(slot->source, ALsizei(buffers.size()), buffers.data());
      return buffers;
   }

   // Sizes are in bytes, in queue order. It goes through queuedBuffers and so also leaves the
   // source stopped.
   static std::vector<ALint> queuedSizes(const AudioSourceSlot* slot)
   {
      std::vector<ALint> sizes;
      for (ALuint buffer : queuedBuffers(slot))
      {
         ALint size = 0;
         alGetBufferi(buffer, AL_SIZE, &size);
         sizes.push_back(size);
      }
      return sizes;
   }

   /// Sounds held after an update.
   static U32 heldAfterUpdate()
   {
      // The update has to come before the count, because a sound that has ended keeps its slot
      // until an update releases it.
      Audio::alxUpdate();
      U32 held = 0;
      for (U32 i = 0; i < Audio::sourceTable.count; ++i)
         held += Audio::sourceTable.slots[i].handle != 0;
      return held;
   }
};

/// A wave stream whose file reading a test can drive without OpenAL.
class WavReading : public WavStreamSource
{
public:
   WavReading() : WavStreamSource("test.wav") {}
   using WavStreamSource::openData;
   using WavStreamSource::readData;
   using WavStreamSource::rewindData;
};
} // namespace

TEST_F(AudioStreams, NamesGiveTheirKindOfStream)
{
   const struct
   {
      const char* name;
      bool wav, ogg, mixed;
   } cases[] = {
      {"music/a.wav", true, false, false}, {"music/A.WAV", true, false, false}, {"music/a.ogg", false, true, false},
      {"oggMixedStream", false, false, true}, {"OGGMIXEDSTREAM", false, false, true}, {"x", false, false, false},
      {"x.mp3", false, false, false},        {"ogg", false, false, false},         {"", false, false, false},
   };
   for (const auto& c : cases)
   {
      // The caller owns the stream returned. A name of no known kind gives null, and dynamic_cast
      // of null is null, so the rows with three false values hold without a special case.
      std::unique_ptr<AudioStreamSource> stream(Audio::createStreamSource(c.name));
      EXPECT_EQ(dynamic_cast<WavStreamSource*>(stream.get()) != nullptr, c.wav) << c.name;
      EXPECT_EQ(dynamic_cast<VorbisStreamSource*>(stream.get()) != nullptr, c.ogg) << c.name;
      EXPECT_EQ(dynamic_cast<OggMixedStreamSource*>(stream.get()) != nullptr, c.mixed) << c.name;
      if (stream)
         EXPECT_EQ(stream->fileName, c.name);
   }
   // Both files hold valid wave data, so the refusals below can only come from their names.
   tempDir.writeFile("x", monoBytes(100));
   tempDir.writeFile("x.mp3", monoBytes(100));
   EXPECT_EQ(makeStream("x"), nullptr);
   EXPECT_EQ(makeStream("x.mp3"), nullptr);
   EXPECT_EQ(heldAfterUpdate(), 0u);
}

TEST_F(AudioStreams, AStreamQueuesItsDataInChunksAndLoopsRightAfterTheLastOne)
{
   tempDir.writeFile("short.wav", monoBytes(3 * Chunk + 100));
   tempDir.writeFile("exact.wav", monoBytes(2 * Chunk));
   tempDir.writeFile("long.wav", monoBytes(20 * Chunk));
   // Sixteen buffers is the most a stream queues ahead, so a file of twenty chunks shows only its
   // first sixteen here.
   const std::vector<ALint> full(16, Chunk);
   const struct
   {
      const char* file;
      bool looping;
      std::vector<ALint> sizes;
   } cases[] = {
      {"short.wav", false, {Chunk, Chunk, Chunk, 100}},
      {"exact.wav", false, {Chunk, Chunk}},
      {"long.wav", false, full},
      {"exact.wav", true, full},
      {"short.wav", true, {Chunk, Chunk, Chunk, 100, Chunk, Chunk, Chunk, 100, Chunk, Chunk, Chunk, 100, Chunk, Chunk,
                           Chunk, 100}},
   };
   for (const auto& c : cases)
   {
      AudioSourceSlot* slot = makeStream(c.file, c.looping);
      ASSERT_NE(slot, nullptr) << c.file;
      // Looping is done by reading the file again, not by the source. A source set to loop would
      // repeat its queue and never report buffers as played, so none could be refilled.
      EXPECT_EQ(sourceValue(slot, AL_LOOPING), AL_FALSE);
      // A buffer never spans the loop point: the 100-byte tail of short.wav stays a buffer of its
      // own, so one pass takes four buffers and sixteen hold four passes. When the length is an
      // exact multiple of Chunk, no empty buffer follows.
      EXPECT_EQ(queuedSizes(slot), c.sizes) << c.file << (c.looping ? " looping" : "");
      Audio::alxStop(slot);
   }
}

TEST_F(AudioStreams, ANonLoopingStreamDrainsThenEndsAndIsReleased)
{
   tempDir.writeFile("music.wav", monoBytes(20 * Chunk));
   AudioSourceSlot* slot = makeStream("music.wav");
   ASSERT_NE(slot, nullptr);
   // Borrowed from the slot, and valid only until the sound is released; it is not used after the
   // final update.
   AudioStreamSource* stream = slot->stream.get();
   const U32 handle = Audio::alxPlay(slot);
   // Refilled while it plays: the four buffers past the first sixteen go on the queue,
   // then the queue drains.
   std::vector<bool> results;
   // Calls updateBuffers directly instead of alxUpdate, so the slot is still held when the queue
   // is examined after the first false.
   ASSERT_TRUE(waitUntil([&] {
      results.push_back(stream->updateBuffers());
      return !results.back();
   }));
   EXPECT_GT(results.size(), 1u);
   EXPECT_FALSE(Audio::alxIsPlaying(handle)) << "the end came with the last buffer played";
   EXPECT_EQ(sourceValue(slot, AL_BUFFERS_QUEUED), 0);
   EXPECT_EQ(heldAfterUpdate(), 0u);
}

TEST_F(AudioStreams, ALoopingStreamPlaysOnPastItsLength)
{
   // Each pass is one full buffer and one of 2000 bytes, so sixteen buffers hold eight passes.
   tempDir.writeFile("loop.wav", monoBytes(Chunk + 2000));
   AudioSourceSlot* slot = makeStream("loop.wav", true);
   ASSERT_NE(slot, nullptr);
   const U32 handle = Audio::alxPlay(slot);
   // Sixteen buffers hold about 0.7 s; updates keep the queue full for twice that.
   const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
   while (std::chrono::steady_clock::now() < until)
   {
      ASSERT_TRUE(slot->stream->updateBuffers());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
   EXPECT_TRUE(Audio::alxIsPlaying(handle));
   // Played buffers still count as queued until updateBuffers takes them off, so the count stays
   // 16 even if one finished during the last sleep.
   EXPECT_EQ(sourceValue(slot, AL_BUFFERS_QUEUED), 16);
}

TEST_F(AudioStreams, OggStreamsReportTheirReadersTimesAndWaveStreamsNone)
{
   const U32 rate = 44100;
   tempDir.writeFile("long.ogg", oggfiles::encode(2, rate, oggfiles::music(2, rate, 3.5), 1));
   tempDir.writeFile("short.ogg", oggfiles::encode(1, rate, oggfiles::music(1, rate, 0.2), 1));
   tempDir.writeFile("music.wav", monoBytes(100));
   const struct
   {
      const char* file;
      F32 elapsed, total;
   } cases[] = {
      // Sixteen chunks of stereo frames are decoded ahead.
      {"long.ogg", 16.0f * Chunk / 4 / rate, 3.5f},
      {"short.ogg", 0.2f, 0.2f},
   };
   for (const auto& c : cases)
   {
      AudioSourceSlot* slot = makeStream(c.file);
      ASSERT_NE(slot, nullptr);
      // Nothing has been played yet: the elapsed time counts what has been decoded into the queue.
      // The short file is decoded whole, so its elapsed and total times agree.
      EXPECT_NEAR(slot->stream->getElapsedTime(), c.elapsed, 1e-4) << c.file;
      EXPECT_NEAR(slot->stream->getTotalTime(), c.total, 1e-4) << c.file;
      Audio::alxStop(slot);
   }

   AudioSourceSlot* wave = makeStream("music.wav");
   ASSERT_NE(wave, nullptr);
   // Drops earlier console output so that only the messages of the two calls below are compared,
   // in call order.
   capture.clear();
   EXPECT_EQ(wave->stream->getElapsedTime(), -1.0f);
   EXPECT_EQ(wave->stream->getTotalTime(), -1.0f);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"GetElapsedTime not implemented in WaveStreams yet",
                                                       "GetTotalTime not implemented in WaveStreams yet"}));
}

TEST_F(AudioStreams, StreamsThatCannotStartAreNotMade)
{
   std::string huge = oggfiles::encode(1, 22050, oggfiles::music(1, 22050, 0.1), 1);
   // The last page's granule position gives a Vorbis stream's length in frames. 1 << 31 is one
   // more than a signed 32-bit count can hold, and setGranule renews the checksum, so the page
   // itself stays valid.
   oggfiles::setGranule(huge, oggfiles::lastPage(huge), S64(1) << 31);
   tempDir.writeFile("float.wav", riff(chunk("fmt ", format(3, 1, 22050, 32)) + chunk("data", std::string(400, 'x'))));
   tempDir.writeFile("three.ogg", oggfiles::encode(3, 22050, oggfiles::music(3, 22050, 0.1), 1));
   tempDir.writeFile("huge.ogg", huge);
   tempDir.writeFile("text.ogg", "not an ogg file");
   // Files that cannot be opened or decoded make no sound at all.
   for (const char* file : {"float.wav", "three.ogg", "huge.ogg", "text.ogg", "missing.ogg"})
   {
      EXPECT_EQ(makeStream(file), nullptr) << file;
      EXPECT_EQ(heldAfterUpdate(), 0u) << file;
   }
   // The mixed stream starts empty: made, it plays nothing and is released.
   AudioSourceSlot* mixed = makeStream("oggMixedStream");
   ASSERT_NE(mixed, nullptr);
   EXPECT_EQ(sourceValue(mixed, AL_BUFFERS_QUEUED), 0);
   Audio::alxPlay(mixed);
   EXPECT_EQ(heldAfterUpdate(), 0u);
}

TEST_F(AudioStreams, StreamedSoundsAreMadeAtAnyVolume)
{
   tempDir.writeFile("quiet.wav", monoBytes(1000));
   Audio::channelVolume[0] = 0.05f;
   // The same file at the same volume is refused as a buffered sound on this quiet channel, which
   // shows that the stream below is made by a different rule.
   EXPECT_EQ(makeSound("quiet.wav", 1.0f), nullptr);
   AudioSourceSlot* stream = makeStream("quiet.wav", false, 1.0f);
   ASSERT_NE(stream, nullptr);
   EXPECT_EQ(sourceValue(stream, AL_BUFFERS_QUEUED), 1);
   Audio::channelVolume[0] = 0.0f;
   EXPECT_NE(makeStream("quiet.wav", false, 0.0f), nullptr);
}

TEST_F(AudioStreams, StoppingLetsGoOfTheStreamAndItsBuffers)
{
   tempDir.writeFile("music.wav", monoBytes(4 * Chunk));
   tempDir.writeFile("music.ogg", oggfiles::encode(1, 22050, oggfiles::music(1, 22050, 0.5), 1));
   for (U32 cycle = 0; cycle < 100; ++cycle)
   {
      const char* file = cycle % 2 ? "music.ogg" : "music.wav";
      AudioSourceSlot* slot = makeStream(file);
      ASSERT_NE(slot, nullptr) << file;
      // The names must be taken before the stop, as they can no longer be read from the source
      // afterwards.
      const std::vector<ALuint> buffers = queuedBuffers(slot);
      ASSERT_FALSE(buffers.empty()) << file;
      Audio::alxPlay(slot);
      Audio::alxStop(slot);
      EXPECT_EQ(slot->stream, nullptr);
      // OpenAL will not delete a buffer that is still queued, so a dead name also shows that it
      // left the queue first. The check comes before the next cycle because new buffers may reuse
      // old names.
      for (ALuint buffer : buffers)
         EXPECT_FALSE(alIsBuffer(buffer)) << file;
   }
}

TEST(WaveStreamReading, TheDataChunkIsFoundAndReadAsFarAsTheFileHoldsIt)
{
   const std::string samples = "0123456789abcdef";
   // Expected sizes follow the smaller of claim and content, in whole frames. With 14 bytes
   // present and 4-byte stereo frames, 3 frames or 12 bytes are read; a claim of 5 bytes out of 16
   // gives 5.
   const struct
   {
      const char* what;
      std::string file;
      std::string read;
   } cases[] = {
      {"plain", riff(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("data", samples)), samples},
      {"an 18-byte fmt chunk and a LIST chunk",
       riff(chunk("fmt ", format(1, 2, 22050, 16, 2)) + chunk("LIST", "abc") + chunk("data", samples)), samples},
      {"data claiming more than the file, cut to whole stereo frames",
       riff(chunk("fmt ", format(1, 2, 22050, 16)) + chunk("data", samples.substr(0, 14), 100000)),
       samples.substr(0, 12)},
      {"data claiming less than the file",
       riff(chunk("fmt ", format(1, 1, 22050, 8)) + chunk("data", samples, 5)), samples.substr(0, 5)},
   };
   for (const auto& c : cases)
   {
      // MemStream works on this writable copy, which has to outlive it.
      std::string bytes = c.file;
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      WavReading reading;
      PcmFormat pcm;
      U32 size = 0;
      // Stops the test on failure, because the size found here sets the length of the buffer read
      // into below.
      ASSERT_TRUE(reading.openData(stream, &pcm, &size)) << c.what;
      ASSERT_EQ(size, c.read.size()) << c.what;
      std::string read(size, '\0');
      EXPECT_EQ(reading.readData(stream, read.data(), size), size) << c.what;
      EXPECT_EQ(read, c.read) << c.what;
      // Rewinding goes back to the first byte of samples, not of the file, so the next two bytes
      // read are "01" and not the start of the RIFF header.
      reading.rewindData(stream);
      EXPECT_EQ(reading.readData(stream, read.data(), 2), 2u) << c.what;
      EXPECT_EQ(read.substr(0, 2), c.read.substr(0, 2)) << c.what;
   }
   std::string floats = riff(chunk("fmt ", format(3, 1, 22050, 32)) + chunk("data", samples));
   MemStream stream(U32(floats.size()), floats.data(), true, false);
   PcmFormat pcm;
   U32 size = 0;
   EXPECT_FALSE(WavReading().openData(stream, &pcm, &size));
}
