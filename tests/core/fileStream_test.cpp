/*
 * Exercises buffered file streams: reads and writes across block boundaries, the status at the end
 * of a file, opening modes and failures, and sizes beyond 32 bits. Expected contents come from a
 * generated byte pattern or from a string kept in step with the file. Written data may sit in the
 * stream's buffer, so the file is compared only after a close or a reopen.
 */
#include "core/fileStream.h"
#include "harness/scratchDir.h"
#include "platform/platformFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
std::string pattern(size_t size)
{
   std::string bytes(size, '\0');
   // i * 7 alone repeats every 256 bytes, which would make all blocks equal. The i / 251 term
   // makes them differ, so data taken from the wrong block is noticed.
   for (size_t i = 0; i < size; ++i)
      bytes[i] = (char)(i * 7 + i / 251);
   return bytes;
}
}

TEST(FileStream, ReadsMeetingTheEnd)
{
   ScratchDir dir;
   dir.writeFile("small", std::string(40, 's'));
   FileStream s;
   ASSERT_TRUE(s.open((dir / "small").c_str(), File::Read));
   char out[100];
   EXPECT_TRUE(s.read(100, out));
   EXPECT_EQ(s.getStatus(), Stream::Ok);
   EXPECT_EQ(s.getPosition(), 40u);
   // The first short read delivers 40 bytes and stays Ok. Only a read that starts at the end sets
   // EOS, and it still returns true; the one after that fails.
   EXPECT_TRUE(s.read(100, out));
   EXPECT_EQ(s.getStatus(), Stream::EOS);
   EXPECT_FALSE(s.read(1, out));
   // Moving the position clears the EOS state, so reading can go on.
   EXPECT_TRUE(s.setPosition(0));
   EXPECT_TRUE(s.read(10, out));
   EXPECT_EQ(s.getStatus(), Stream::Ok);
   EXPECT_FALSE(s.write(1, "x"));
   EXPECT_EQ(s.getStatus(), Stream::IllegalCall);
}

TEST(FileStream, ReadsAcrossBlockBoundaries)
{
   ScratchDir dir;
   const std::string data = pattern(3 * FileStream::BufferSize + 100);
   dir.writeFile("big", data);
   FileStream s;
   ASSERT_TRUE(s.open((dir / "big").c_str(), File::Read));
   EXPECT_EQ(s.getStreamSize(), data.size());

   struct Case { U32 position; U32 size; };
   // Straight from the file, up to the block end, across into the next block,
   // inside the loaded block, backwards, and one larger than a block.
   const Case cases[] = { {8190, 10}, {8190, 2}, {0, 8192}, {8190, 10}, {100, 5},
                          {8100, 300}, {15000, 9000}, {1, 1}, {24000, 676} };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.position << "+" << c.size);
      std::vector<char> out(c.size);
      ASSERT_TRUE(s.setPosition(c.position));
      ASSERT_TRUE(s.read(c.size, out.data()));
      EXPECT_TRUE(std::string(out.data(), c.size) == data.substr(c.position, c.size));
      EXPECT_EQ(s.getPosition(), c.position + c.size);
   }
}

TEST(FileStream, MixedReadsAndWritesMatchAModel)
{
   ScratchDir dir;
   std::string model = pattern(2 * FileStream::BufferSize + 500);
   dir.writeFile("mixed", model);
   FileStream s;
   ASSERT_TRUE(s.open((dir / "mixed").c_str(), File::ReadWrite));
   std::mt19937 random(1234);
   for (int step = 0; step < 400; ++step)
   {
      // The + 1 allows a start right at the end, where a write extends the file and a read finds
      // nothing.
      U32 position = random() % (model.size() + 1);
      // A quarter of the steps use sizes up to 11999, so some span more than one block.
      U32 size = (random() % 4 == 0) ? random() % 12000 : random() % 300;
      ASSERT_TRUE(s.setPosition(position));
      if (random() % 2)
      {
         std::string bytes(size, (char)('A' + step % 26));
         ASSERT_TRUE(s.write(size, bytes.data()));
         if (position + size > model.size())
            model.resize(position + size);
         // The model is grown first, because replace would otherwise cut the range at the old end
         // and then insert all the bytes, leaving the string too long.
         model.replace(position, size, bytes);
         ASSERT_EQ(s.getStreamSize(), model.size());
      }
      else
      {
         // The extra element keeps the buffer from being empty when size is 0.
         std::vector<char> out(size + 1);
         // The result is not checked because the read may start at or run past the end; only the
         // bytes that exist are compared.
         s.read(size, out.data());
         U32 expected = std::min<U32>(size, model.size() - position);
         ASSERT_TRUE(std::string(out.data(), expected) == model.substr(position, expected)) << "step " << step;
      }
   }
   s.close();
   EXPECT_EQ(dir.readFile("mixed"), model);
}

TEST(FileStream, BufferedWritesCountAndReachTheFile)
{
   ScratchDir dir;
   FileStream s;
   ASSERT_TRUE(s.open((dir / "new").c_str(), File::Write));
   EXPECT_TRUE(s.write(3, "abc"));
   EXPECT_EQ(s.getStreamSize(), 3u);
   char out[1];
   EXPECT_FALSE(s.read(1, out));
   s.close();
   EXPECT_EQ(s.getStatus(), Stream::Closed);
   EXPECT_EQ(dir.readFile("new"), "abc");

   // Append mode starts at 0; its user moves to the end.
   ASSERT_TRUE(s.open((dir / "new").c_str(), File::WriteAppend));
   EXPECT_EQ(s.getPosition(), 0u);
   // Without this move the new bytes would overwrite "abc" from the start.
   EXPECT_TRUE(s.setPosition(s.getStreamSize()));
   EXPECT_TRUE(s.write(2, "de"));
   // Reopening flushes what the first file still buffered.
   ASSERT_TRUE(s.open((dir / "other").c_str(), File::Write));
   EXPECT_EQ(dir.readFile("new"), "abcde");
}

TEST(FileStream, OpenFailures)
{
   ScratchDir dir;
   FileStream s;
   EXPECT_FALSE(s.open((dir / "missing").c_str(), File::Read));
   EXPECT_EQ(s.getStatus(), Stream::IOError);
   EXPECT_FALSE(s.open(dir.path().c_str(), File::Read)); // a directory
   // A name of 3000 characters is longer than the file system accepts, so even a mode that creates
   // files must fail.
   EXPECT_FALSE(s.open(std::string(3000, 'a').c_str(), File::Write));
   EXPECT_FALSE(s.hasCapability(Stream::StreamRead));
}

TEST(FileStream, SizesPastFourGigabytesAreClampedNotCut)
{
   ScratchDir dir;
   dir.writeFile("sparse", "x");
   const std::string path = dir / "sparse";
   // Extends the file without writing data. The low 32 bits of the new size are 10, which is what
   // a plain cut to U32 would report.
   ASSERT_EQ(::truncate(path.c_str(), off_t((1ll << 32) + 10)), 0);
   EXPECT_EQ(U32(Platform::getFileSize(path.c_str())), 0xFFFFFFFEu);
   File file;
   ASSERT_EQ(file.open(path.c_str(), File::Read), File::Ok);
   // The two size queries clamp to different limits: this one to the largest U32,
   // Platform::getFileSize to one less.
   EXPECT_EQ(file.getSize(), 0xFFFFFFFFu);
}
