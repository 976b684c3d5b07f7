/*
 * Checks reading zip archives in two stages: ZipDirectory turns the central directory into
 * entries, and ZipSubRStream inflates one member's data. To reach a member, the underlying stream
 * is moved to the entry's local header, the header is read so that the stream stands at the
 * compressed data, and only then is the inflater attached and given the uncompressed size. Most
 * archives are built in memory and some are then damaged byte by byte; one comes from a fixture on
 * disk. The fixture class keeps the last archive it read, so its members can be inflated
 * afterwards.
 */
#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "core/zipArchive.h"
#include "core/zipSubStream.h"
#include "harness/zipBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// The numbered lines differ from each other, so a piece that is lost, repeated or misplaced shows
// up in a comparison. The last line is cut to give exactly the requested size.
std::string text(size_t size)
{
   std::string bytes;
   for (size_t i = 0; bytes.size() < size; ++i)
      bytes += "line " + std::to_string(i) + " of some text that compresses\n";
   bytes.resize(size);
   return bytes;
}

class Zip : public testing::Test
{
protected:
   void SetUp() override { StringTableClass::create(); }

   /// The directory of an archive held in memory, as member name -> entry.
   bool read(const std::string& bytes, std::map<std::string, ZipEntry>* members = nullptr)
   {
      // The bytes are kept in the fixture because member() opens its own stream on them later, so
      // read() has to come first.
      archive = bytes;
      MemStream stream((U32)archive.size(), archive.data(), true, false);
      ZipDirectory directory;
      // The archive's name without its extension becomes the directory of its members: readme.txt
      // is listed as game/art/readme.txt.
      bool ok = directory.read(&stream, "game/art.zip");
      if (members)
         for (const ZipEntry& entry : directory.getEntries())
            (*members)[std::string(entry.path) + "/" + entry.name] = entry;
      return ok;
   }

   /// The whole member, read in pieces of the given size.
   std::string member(const ZipEntry& entry, U32 piece = 1000)
   {
      MemStream stream((U32)archive.size(), archive.data(), true, false);
      EXPECT_TRUE(stream.setPosition(entry.localHeaderOffset));
      ZipLocalFileHeader local;
      EXPECT_TRUE(local.read(&stream));
      std::string out;
      std::string buffer(piece, '\0');
      ZipSubRStream inflater;
      EXPECT_TRUE(inflater.attachStream(&stream));
      inflater.setUncompressedSize(entry.uncompressedSize);
      // The position counts uncompressed bytes, so its distance from out.size() is what this read
      // delivered. A read that ends with a status other than Ok is not appended, so the last short
      // piece must still report Ok and the end must show only at the read after it. For 3000 bytes
      // in pieces of 77, that piece is 3000 - 38 * 77 = 74 bytes.
      while (inflater.read(piece, buffer.data()) && inflater.getStatus() == Stream::Ok)
         out += buffer.substr(0, inflater.getPosition() - out.size());
      return out;
   }

   std::string archive;
};
}

TEST_F(Zip, DirectoryListsTheMembers)
{
   std::map<std::string, ZipEntry> members;
   ASSERT_TRUE(read(buildZip({ { "readme.txt", "stored text", 0 },
                               { "textures\\wood.png", text(3000), 8, "\x01\x02\x03\x04", "a file comment" },
                               { "textures/", "", 0 },
                               { "empty.txt", "", 0 },
                               { "packed.bz2", "bzip2 data", 12 } }),
                    &members));
   ASSERT_EQ(members.size(), 3u); // no directory entry, no unsupported method
   const ZipEntry& stored = members.at("game/art/readme.txt");
   EXPECT_STREQ(stored.path, "game/art");
   EXPECT_EQ(stored.method, ZipEntry::Stored);
   EXPECT_EQ(stored.uncompressedSize, 11u);
   // The backslash in the stored name has become a slash, and the name is split at its last one
   // into path and name.
   const ZipEntry& wood = members.at("game/art/textures/wood.png");
   EXPECT_EQ(wood.method, ZipEntry::Deflated);
   EXPECT_EQ(wood.uncompressedSize, 3000u);
   EXPECT_LT(wood.compressedSize, 3000u);
   EXPECT_EQ(members.at("game/art/empty.txt").uncompressedSize, 0u);
   EXPECT_EQ(member(wood, 77), text(3000));
}

TEST_F(Zip, DamagedArchivesDoNotOpen)
{
   const std::string good = buildZip({ { "a.txt", text(500) }, { "b.txt", "bee", 0 } });
   ASSERT_TRUE(read(good));

   struct Case { const char* what; std::string bytes; };
   std::string badCount = good;
   // The end record takes the last 22 bytes of the archive. Its total entry count is at byte 10,
   // hence size - 22 + 10 = size - 12, and this disk's count lies two bytes before it.
   badCount[good.size() - 12] = 9; // total entries no longer match this disk's
   std::string hugeCount = good;
   hugeCount[good.size() - 12] = hugeCount[good.size() - 14] = 100; // more headers than the directory holds
   std::string farOffset = good;
   // The directory offset fills bytes 16 to 19 of the end record, low byte first. This is byte 18,
   // so the offset becomes at least 0x7F0000, over 8 million in an archive of a few hundred bytes.
   farOffset[good.size() - 4] = 0x7F; // central directory beyond the archive
   std::string farMember = good;
   // The central directory begins 22 + 2 * 46 + 5 + 5 bytes before the end: the end record, two
   // fixed-size headers and two five-letter names. Field 42 of a header is the local header
   // offset, and + 3 picks its highest byte. Renaming or adding a member in the good archive
   // changes this sum.
   farMember[good.size() - 22 - 2 * 46 - 5 - 5 + 42 + 3] = 0x40; // a member's local header far outside
   std::string hugeMember = good;
   // Field 24 of the same header is the uncompressed size, again changed in its highest byte.
   hugeMember[good.size() - 22 - 2 * 46 - 5 - 5 + 24 + 3] = 0x7F; // 2 GB from a few hundred bytes
   const Case cases[] = {
      { "impossible size", hugeMember },
      { "archive comment", buildZip({ { "a.txt", "x" } }, "c") },
      { "truncated", good.substr(0, good.size() - 10) },
      { "too short", good.substr(0, 21) },
      { "empty", "" },
      { "entry counts differ", badCount },
      { "more entries than fit", hugeCount },
      { "directory out of range", farOffset },
      { "member out of range", farMember },
      { "name too long", buildZip({ { std::string(1100, 'n'), "x", 0 } }) },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      std::map<std::string, ZipEntry> members;
      EXPECT_FALSE(read(c.bytes, &members));
      // A failed read must not leave behind the entries it had already accepted, as with a bad
      // second member.
      EXPECT_TRUE(members.empty());
   }
}

TEST_F(Zip, InflatingAMember)
{
   std::map<std::string, ZipEntry> members;
   ASSERT_TRUE(read(buildZip({ { "big.txt", text(10000) } }), &members));
   const ZipEntry entry = members.at("game/art/big.txt");
   MemStream stream((U32)archive.size(), archive.data(), true, false);
   stream.setPosition(entry.localHeaderOffset);
   ZipLocalFileHeader local;
   ASSERT_TRUE(local.read(&stream));
   ZipSubRStream inflater;
   ASSERT_TRUE(inflater.attachStream(&stream));
   inflater.setUncompressedSize(entry.uncompressedSize);
   EXPECT_TRUE(inflater.hasCapability(Stream::StreamRead));
   EXPECT_FALSE(inflater.hasCapability(Stream::StreamWrite));
   EXPECT_FALSE(inflater.write(1, "x"));

   std::string out(20000, '\0');
   // Asking for more than the member holds is no error: the read succeeds and the position tells
   // how much arrived. The end shows as EOS at the next read, which also returns true.
   EXPECT_TRUE(inflater.read(20000, out.data()));
   EXPECT_EQ(inflater.getPosition(), 10000u);
   EXPECT_EQ(out.substr(0, 10000), text(10000));
   EXPECT_TRUE(inflater.read(1, out.data()));
   EXPECT_EQ(inflater.getStatus(), Stream::EOS);

   // Forwards skips, backwards restarts.
   char piece[10];
   EXPECT_TRUE(inflater.setPosition(5000));
   EXPECT_TRUE(inflater.setPosition(100));
   EXPECT_EQ(inflater.getPosition(), 100u);
   EXPECT_TRUE(inflater.read(10, piece));
   EXPECT_EQ(std::string(piece, 10), text(10000).substr(100, 10));
   EXPECT_TRUE(inflater.setPosition(9995));
   EXPECT_TRUE(inflater.read(5, piece));
   EXPECT_EQ(std::string(piece, 5), text(10000).substr(9995));
   EXPECT_FALSE(inflater.setPosition(10001));

   inflater.detachStream();
   EXPECT_EQ(inflater.getStatus(), Stream::Closed);
   EXPECT_FALSE(inflater.read(1, piece));
}

// Members whose compressed data spans several input buffers, read in pieces of any
// size, small ones from the output buffer and large ones in place, alone or mixed: the
// same bytes come out as from one read, and data cut short fails at the same position.
TEST_F(Zip, MembersReadTheSameInAnyPieces)
{
   const U32 bufferSize = ZipSubRStream::InputBufferSize;
   // The noise at both ends is there to resist compression, so the packed data outgrows the input
   // buffer, while the text between them expands from little input. The odd 17 bytes keep the
   // total off a buffer multiple.
   const std::string data = morvel::test::noise(bufferSize * 2) + text(bufferSize * 3) + morvel::test::noise(bufferSize / 2 + 17);
   const std::string packed = deflateRaw(data);
   // Without this size the input buffer would not be refilled often enough for the test to mean
   // anything.
   ASSERT_GT(packed.size(), 2 * bufferSize);

   struct Outcome
   {
      std::string bytes;
      Stream::Status status;
      U32 position;
   };
   // Inflates the bytes until the status leaves Ok, cycling through the given piece sizes, and
   // returns what came out together with how it ended.
   auto readAll = [&data](std::string bytes, std::vector<U32> pieces) {
      MemStream stream((U32)bytes.size(), bytes.data(), true, false);
      ZipSubRStream inflater;
      EXPECT_TRUE(inflater.attachStream(&stream));
      inflater.setUncompressedSize((U32)data.size());
      Outcome outcome;
      std::string buffer;
      for (size_t i = 0; inflater.getStatus() == Stream::Ok; i++)
      {
         const U32 piece = pieces[i % pieces.size()];
         buffer.resize(piece);
         const U32 before = inflater.getPosition();
         const bool ok = inflater.read(piece, buffer.data());
         // Taken from the position and not from the result, so bytes delivered by a read that then
         // fails are counted too.
         outcome.bytes += buffer.substr(0, inflater.getPosition() - before);
         EXPECT_EQ(ok, inflater.getStatus() != Stream::OtherError);
      }
      outcome.status = inflater.getStatus();
      outcome.position = inflater.getPosition();
      return outcome;
   };

   const std::string archiveTail = "the archive goes on after the member";
   // A third of a buffer is less than the final noise, so the loss should fall late in the member,
   // after several refills.
   const std::string cut = packed.substr(0, packed.size() - bufferSize / 3);
   const std::vector<std::vector<U32>> patterns = {
      { 1 }, { 7 }, { 4093 }, { bufferSize + 3 }, { 5, bufferSize * 2, 1, 4096, bufferSize - 1 } };
   // The tail must not be taken for member data: the inflater has to stop at the end of the
   // deflate stream.
   const Outcome whole = readAll(packed + archiveTail, { U32(data.size()) });
   EXPECT_EQ(whole.status, Stream::EOS);
   EXPECT_TRUE(whole.bytes == data);
   const Outcome shortened = readAll(cut, { U32(data.size()) });
   EXPECT_EQ(shortened.status, Stream::OtherError);
   EXPECT_GT(shortened.position, 2 * bufferSize);
   EXPECT_TRUE(shortened.bytes == data.substr(0, shortened.position));
   for (const std::vector<U32>& pieces : patterns)
   {
      SCOPED_TRACE(testing::PrintToString(pieces));
      const Outcome fromWhole = readAll(packed + archiveTail, pieces);
      EXPECT_EQ(fromWhole.status, Stream::EOS);
      // Comparing inside EXPECT_TRUE keeps a failure from printing whole members; the index of the
      // first difference is printed instead.
      EXPECT_TRUE(fromWhole.bytes == data) << "differs from byte "
         << std::mismatch(fromWhole.bytes.begin(), fromWhole.bytes.end(), data.begin(), data.end()).first - fromWhole.bytes.begin();
      const Outcome fromCut = readAll(cut, pieces);
      EXPECT_EQ(fromCut.status, Stream::OtherError);
      // The piece size must not decide how much is salvaged: everything that can be decoded is
      // handed over before the error.
      EXPECT_EQ(fromCut.position, shortened.position);
      EXPECT_TRUE(fromCut.bytes == shortened.bytes);
   }
}

TEST_F(Zip, CorruptOrTruncatedDeflateDataEndsTheRead)
{
   const std::string packed = deflateRaw(text(20000));
   std::string corrupt = packed;
   // The first ten bytes stay intact, so decoding starts normally and meets the damage on the way.
   for (size_t i = 10; i < corrupt.size(); i += 7)
      corrupt[i] = (char)0xFF;
   struct Case { const char* what; std::string bytes; };
   const Case cases[] = { { "corrupt", corrupt },
                          { "truncated", packed.substr(0, packed.size() / 2) },
                          { "no data", "" } };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      std::string bytes = c.bytes;
      MemStream stream((U32)bytes.size(), bytes.data(), true, false);
      ZipSubRStream inflater;
      ASSERT_TRUE(inflater.attachStream(&stream));
      inflater.setUncompressedSize(20000);
      std::string out(20000, '\0');
      EXPECT_FALSE(inflater.read(20000, out.data()));
      EXPECT_EQ(inflater.getStatus(), Stream::OtherError);
      // The error is lasting: a later read fails as well, even for one byte.
      EXPECT_FALSE(inflater.read(1, out.data()));
   }
}

TEST_F(Zip, ArchiveMadeByTheZipTool)
{
   const std::string path = std::string(MORVEL_FIXTURES) + "/zip/tool.zip";
   ZipDirectory directory;
   ASSERT_TRUE(directory.open(path.c_str()));
   EXPECT_STREQ(directory.getArchiveName(), path.c_str());
   std::map<std::string, ZipEntry> members;
   for (const ZipEntry& entry : directory.getEntries())
      members[entry.name] = entry;
   ASSERT_EQ(members.size(), 2u);
   EXPECT_EQ(members.at("readme.txt").method, ZipEntry::Stored);
   const ZipEntry& lines = members.at("lines.txt");
   // Dropping the four characters of ".zip" gives the root directory, and the member's own folder,
   // data, follows it.
   EXPECT_EQ(std::string(lines.path), path.substr(0, path.size() - 4) + "/data");
   ASSERT_EQ(lines.method, ZipEntry::Deflated);

   FileStream stream;
   ASSERT_TRUE(stream.open(path.c_str(), File::Read));
   ASSERT_TRUE(stream.setPosition(lines.localHeaderOffset));
   ZipLocalFileHeader local;
   ASSERT_TRUE(local.read(&stream)); // skips the extra fields the tool writes
   ZipSubRStream inflater;
   inflater.attachStream(&stream);
   inflater.setUncompressedSize(lines.uncompressedSize);
   std::string out(lines.uncompressedSize, '\0');
   ASSERT_TRUE(inflater.read(lines.uncompressedSize, out.data()));
   std::string expected;
   for (int i = 1; i <= 200; ++i)
      expected += "line " + std::to_string(i) + " of the tool-made archive\n";
   EXPECT_EQ(out, expected);
   EXPECT_FALSE(directory.open((path + ".missing").c_str()));
}
