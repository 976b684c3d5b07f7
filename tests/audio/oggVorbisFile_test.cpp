/*
 * Runs OggVorbisFile over files encoded in memory and holds it to referenceDecode, sample for
 * sample and link for link, in straight reads and after seeks. The fixtures are encoded on first
 * use and then shared, so the tests that damage a file work on copies. OpenFile keeps the bytes,
 * the stream and the reader together, and decodeRest drains a reader from its present position.
 * Reading, measuring and seeking need a successful open first; without one they answer OV_EINVAL.
 */
#include "audio/oggVorbisFile.h"
#include "core/memStream.h"
#include "oggFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace oggfiles;

namespace
{
/// The fixtures, made once per run.
struct Fixtures
{
   std::string mono = encode(1, 22050, music(1, 22050, 0.6), 11);
   std::string stereo = encode(2, 44100, music(2, 44100, 0.5), 12);
   /// Two encodings one after the other: mono at 22050 Hz, then stereo at 44100 Hz.
   std::string firstLink = encode(1, 22050, music(1, 22050, 0.4), 21);
   std::string secondLink = encode(2, 44100, music(2, 44100, 0.3), 22);
   // Joined from the two members above, which must stay declared before it because members are
   // initialised in declaration order.
   std::string chain = firstLink + secondLink;
   std::string tiny = encode(1, 8000, music(1, 8000, 0.05), 31, 0.0f);
   /// Long enough for seeks to bisect.
   std::string longMono = encode(1, 22050, music(1, 22050, 4.0), 41, 0.0f);
};

const Fixtures& fixtures()
{
   static const Fixtures made;
   return made;
}

/// A file in memory, opened by a reader.
struct OpenFile
{
   // The reader is default-constructed before result is initialised, since it is declared earlier,
   // so open() runs on a finished object.
   explicit OpenFile(const std::string& bytes)
      : data(bytes), stream(U32(data.size()), data.data(), true, false), result(reader.open(&stream))
   {
   }
   // The order of these members matters: the stream points into data and the reader is given the
   // stream, so each is built after what it uses and destroyed before it.
   std::string data;
   MemStream stream;
   OggVorbisFile reader;
   int result;
};

/// A stream that cannot report positions.
class UnpositionedStream : public Stream
{
public:
   explicit UnpositionedStream(std::string bytes) : mBytes(std::move(bytes)), mInner(U32(mBytes.size()), mBytes.data(), true, false)
   {
      // Later statuses are copied from the inner stream after each read, so the reader sees the
      // end of the bytes as it would on a plain MemStream.
      setStatus(Ok);
   }
   bool read(U32 size, void* buffer) override
   {
      const bool ok = mInner.read(size, buffer);
      setStatus(mInner.getStatus());
      return ok;
   }
   bool write(U32, const void*) override { return false; }
   // Claims reading only. A mask that asks just for positioning gets false, in line with
   // setPosition failing and the size being 0.
   bool hasCapability(U32 mask) const override { return (mask & StreamRead) != 0; }
   U32 getPosition() const override { return mInner.getPosition(); }
   bool setPosition(U32) override { return false; }
   U32 getStreamSize() override { return 0; }

private:
   std::string mBytes;
   MemStream mInner;
};

/// Everything the reader decodes from where it is, in reads of `piece` bytes.
std::vector<S16> decodeRest(OggVorbisFile& reader, std::vector<int>* links = nullptr, int piece = 4096)
{
   std::vector<S16> out;
   std::vector<char> buffer(piece);
   for (;;)
   {
      int link = -1;
      const long got = reader.read(buffer.data(), piece, &link);
      // A hole is a gap in the data, not the end: decoding can go on after it. Zero and the other
      // negative results end the loop.
      if (got == OV_HOLE)
         continue;
      if (got <= 0)
         break;
      // Samples arrive low byte first, so 0x34 0x12 becomes 0x1234. The U8 casts keep a negative
      // char from spreading its sign over the high byte.
      for (long i = 0; i + 1 < got; i += 2)
         out.push_back(S16(U16(U8(buffer[i])) | U16(U8(buffer[i + 1])) << 8));
      // One entry per frame, not per sample: 4096 bytes are 2048 mono frames or 1024 stereo ones.
      // info(-1) describes the link the reader is in, which is the one this read came from.
      if (links)
         links->insert(links->end(), got / (2 * reader.info(-1)->channels), link);
   }
   return out;
}
} // namespace

// The scale is 32767 with the fraction dropped toward zero: 0.5 gives 16383.5 and so 16383, and
// -0.00001 gives 0. Full scale down is therefore -32767; only values beyond the range, and NaN,
// reach -32768.
TEST(OggVorbisFile, SamplesBecomeSixteenBitsByTruncation)
{
   const struct
   {
      F32 sample;
      S16 pcm;
   } cases[] = {{1.0f, 32767}, {-1.0f, -32767}, {1.5f, 32767}, {-1.5f, -32768}, {0.99999f, 32766},
                {0.0f, 0},     {-0.00001f, 0},  {0.5f, 16383},  {std::nanf(""), -32768}};
   for (const auto& c : cases)
      EXPECT_EQ(OggVorbisFile::toPCM16(c.sample), c.pcm) << c.sample;
}

TEST(OggVorbisFile, EveryFixtureDecodesToLibvorbisfilesSamplesUnderTheSameConversion)
{
   const Fixtures& f = fixtures();
   // Keeps the case of a file smaller than one chunk in the set; if the encoder's output grew past
   // ChunkSize, that case would be lost unnoticed.
   ASSERT_LT(f.tiny.size(), OggVorbisFile::ChunkSize);
   for (const std::string* file : {&f.mono, &f.stereo, &f.chain, &f.tiny, &f.longMono})
   {
      OpenFile open(*file);
      ASSERT_EQ(open.result, 0);
      const std::vector<S16> expected = referenceDecode(*file);
      // Two empty results would compare equal, so the reference must have produced something.
      ASSERT_FALSE(expected.empty());
      // Odd read sizes cut frames and packets anywhere.
      EXPECT_EQ(decodeRest(open.reader, nullptr, 1998), expected) << file->size() << " bytes";
   }
}

TEST(OggVorbisFile, AChainHasItsLinksLengthsAndReportsTheChangeWhileReading)
{
   OpenFile open(fixtures().chain);
   ASSERT_EQ(open.result, 0);
   OggVorbisFile& reader = open.reader;
   ASSERT_NE(reader.info(1), nullptr);
   EXPECT_EQ(reader.info(2), nullptr);
   EXPECT_EQ(reader.info(0)->channels, 1);
   EXPECT_EQ(reader.info(1)->channels, 2);
   EXPECT_EQ(reader.info(1)->rate, 44100);
   // 0.4 s at 22050 Hz is 8820 samples and 0.3 s at 44100 Hz is 13230. Times add up link by link,
   // each at its own rate, because the 22050 samples together have no single rate.
   EXPECT_EQ(reader.pcmTotal(0), 8820);
   EXPECT_EQ(reader.pcmTotal(1), 13230);
   EXPECT_EQ(reader.pcmTotal(-1), 8820 + 13230);
   EXPECT_DOUBLE_EQ(reader.timeTotal(-1), 0.4 + 0.3);
   EXPECT_EQ(reader.pcmTotal(2), OV_EINVAL);

   std::vector<int> links;
   decodeRest(reader, &links);
   std::vector<int> expectedLinks;
   // The reference gives the link of each frame too, so the change from 0 to 1 has to fall on the
   // same frame in both.
   referenceDecode(fixtures().chain, &expectedLinks);
   EXPECT_EQ(links, expectedLinks);
   EXPECT_EQ(links.front(), 0);
   EXPECT_EQ(links.back(), 1);
   EXPECT_EQ(reader.info(-1)->channels, 2);
   EXPECT_DOUBLE_EQ(reader.timeTell(), 0.7);
}

// A refused open must leave the reader as if it had not been opened: reads fail and there is no
// info. Where a case lists two results, either one is accepted.
TEST(OggVorbisFile, OpeningRefusesWhatIsNotVorbis)
{
   const struct
   {
      const char* what;
      std::string bytes;
      std::vector<int> results;
   } cases[] = {
      {"bytes that are not Ogg", std::string(20000, 'x'), {OV_ENOTVORBIS}},
      {"nothing", "", {OV_ENOTVORBIS}},
      {"an Ogg stream of something else", notVorbis(), {OV_ENOTVORBIS, OV_EBADHEADER}},
      {"the first page only", fixtures().mono.substr(0, 58), {OV_EBADHEADER}},
   };
   for (const auto& c : cases)
   {
      OpenFile open(c.bytes);
      EXPECT_NE(std::find(c.results.begin(), c.results.end(), open.result), c.results.end())
         << c.what << ": " << open.result;
      char buffer[64];
      EXPECT_EQ(open.reader.read(buffer, sizeof(buffer), nullptr), OV_EINVAL) << c.what;
      EXPECT_EQ(open.reader.info(-1), nullptr) << c.what;
   }
}

TEST(OggVorbisFile, ReadsAndSeeksAnswerWhatTheyCannotDo)
{
   OpenFile open(fixtures().stereo);
   ASSERT_EQ(open.result, 0);
   OggVorbisFile& reader = open.reader;
   char buffer[4];
   // A stereo frame takes 4 bytes and frames are not split, so 3 bytes of room give 0, the same
   // answer as at the end of the file.
   EXPECT_EQ(reader.read(buffer, 3, nullptr), 0) << "less than one frame";
   EXPECT_EQ(reader.read(buffer, 4, nullptr), 4);
   // The total itself is a valid target, the end of the file; one sample further is not.
   EXPECT_EQ(reader.pcmSeek(reader.pcmTotal(-1) + 1), OV_EINVAL);
   EXPECT_EQ(reader.pcmSeek(-1), OV_EINVAL);

   OggVorbisFile closed;
   EXPECT_EQ(closed.pcmSeek(0), OV_EINVAL);
   EXPECT_EQ(closed.pcmTotal(-1), OV_EINVAL);
   EXPECT_EQ(closed.timeTell(), OV_EINVAL);
}

TEST(OggVorbisFile, AStreamWithoutPositionsDecodesButNeitherMeasuresNorSeeks)
{
   UnpositionedStream stream(fixtures().chain);
   OggVorbisFile reader;
   ASSERT_EQ(reader.open(&stream), 0);
   EXPECT_EQ(reader.pcmTotal(-1), OV_EINVAL);
   EXPECT_EQ(reader.timeTotal(-1), OV_EINVAL);
   // An open reader on such a stream answers OV_ENOSEEK, which tells it apart from a closed one,
   // which answers OV_EINVAL.
   EXPECT_EQ(reader.pcmSeek(0), OV_ENOSEEK);
   EXPECT_EQ(reader.info(-1), reader.info(5)) << "one info, whatever the link";
   EXPECT_EQ(reader.info(-1)->channels, 1);
   std::vector<int> links;
   EXPECT_EQ(decodeRest(reader, &links), referenceDecode(fixtures().chain));
   // The single info is replaced when decoding enters the second link, so channel counts must be
   // asked for again while reading.
   EXPECT_EQ(reader.info(-1)->channels, 2);
   EXPECT_EQ(links.back(), 1);
}

TEST(OggVorbisFile, SeekingLandsOnTheSampleContinuousDecodingGives)
{
   for (const std::string* file : {&fixtures().longMono, &fixtures().chain, &fixtures().stereo})
   {
      OpenFile open(*file);
      ASSERT_EQ(open.result, 0);
      OggVorbisFile& reader = open.reader;
      std::vector<int> links;
      const std::vector<S16> whole = referenceDecode(*file, &links);
      // The sample offset of each frame in `whole`.
      std::vector<size_t> frameStart;
      for (size_t i = 0, at = 0; i < links.size(); ++i)
      {
         // Seeks count frames while `whole` holds interleaved samples. In the chain, frame 8820 is
         // the first stereo one and starts at 8820, but frame 8821 starts at 8822.
         frameStart.push_back(at);
         at += reader.info(links[i])->channels;
      }
      const S64 total = reader.pcmTotal(-1);
      // Targets below the total index frameStart, which has one entry per reference frame, so the
      // two counts must agree.
      ASSERT_EQ(size_t(total), links.size());

      // Starts the seeks from the end of the file, so the first one has to go backwards.
      decodeRest(reader);
      for (S64 target : {S64(0), S64(1), S64(1000), total / 3, total / 2 + 7, total - 300, S64(8820), total})
      {
         ASSERT_EQ(reader.pcmSeek(target), 0) << target;
         std::vector<S16> got;
         std::vector<char> buffer(3000);
         const long read = reader.read(buffer.data(), int(buffer.size()), nullptr);
         for (long i = 0; i + 1 < read; i += 2)
            got.push_back(S16(U16(U8(buffer[i])) | U16(U8(buffer[i + 1])) << 8));
         // Seeking to the total has no frame to look up; it maps to the end of the samples, where
         // nothing is expected.
         const size_t from = target < total ? frameStart[target] : whole.size();
         // One read may return less than the buffer holds, so the comparison covers as many
         // samples as came.
         const std::vector<S16> expected(whole.begin() + from, whole.begin() + std::min(whole.size(), from + got.size()));
         EXPECT_EQ(got, expected) << "at " << target << " of " << total;
         if (target == total)
         {
            EXPECT_EQ(read, 0);
         }
      }
   }
}

TEST(OggVorbisFile, TheTimeToldFollowsSeeksAcrossLinks)
{
   OpenFile open(fixtures().chain);
   ASSERT_EQ(open.result, 0);
   const struct
   {
      S64 sample;
      // The same 4410 samples last 0.2 s in the first link and 0.1 s in the second: sample 13230
      // lies at 0.4 + 4410 / 44100 = 0.5.
      F64 seconds;
   } cases[] = {{0, 0.0}, {4410, 0.2}, {8820, 0.4}, {8820 + 4410, 0.5}, {8820 + 13230, 0.7}};
   for (const auto& c : cases)
   {
      ASSERT_EQ(open.reader.pcmSeek(c.sample), 0);
      EXPECT_NEAR(open.reader.timeTell(), c.seconds, 1e-12) << c.sample;
   }
}

// No exact samples are expected here. What is held is that opening, draining and seeking return on
// bad input, and that a seek gives 0 or a negative error.
TEST(OggVorbisFile, DamagedFilesOpenWithAnErrorOrDecodeWhatIsThere)
{
   const Fixtures& f = fixtures();
   std::vector<std::string> damaged;
   // The cuts fall inside the first page, at 4000 bytes, 100 bytes into the second link, at the
   // middle, and just before the last byte.
   for (size_t cut : {size_t(30), size_t(4000), f.firstLink.size() + 100, f.chain.size() / 2, f.chain.size() - 1})
      damaged.push_back(f.chain.substr(0, cut));
   // About thirty copies of the chain, each with two bits flipped in one byte, spread evenly so
   // that both links are hit.
   for (size_t at = 0; at < f.chain.size(); at += f.chain.size() / 29)
   {
      std::string flipped = f.chain;
      flipped[at] = char(flipped[at] ^ 0x24);
      damaged.push_back(flipped);
   }
   damaged.push_back(f.firstLink.substr(0, f.firstLink.size() / 2) + f.secondLink.substr(f.secondLink.size() / 2));
   damaged.push_back(f.firstLink + f.firstLink);
   damaged.push_back(f.secondLink + std::string(9000, 'z') + f.firstLink);

   for (const std::string& bytes : damaged)
   {
      OpenFile open(bytes);
      if (open.result < 0)
         continue;
      const S64 total = open.reader.pcmTotal(-1);
      decodeRest(open.reader);
      // A damaged file may open with an error or zero as its total, which leaves no middle to seek
      // to.
      if (total > 0)
      {
         const int seek = open.reader.pcmSeek(total / 2);
         EXPECT_TRUE(seek == 0 || seek < 0);
         decodeRest(open.reader);
      }
   }
}
