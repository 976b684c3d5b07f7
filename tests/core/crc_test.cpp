/*
 * Checks the CRC-32 routines against zlib and a fixed value. The routines work on the raw running
 * value, so the tests pass all ones as the start and invert the result themselves.
 */
#include "core/crc.h"

#include "core/memStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

TEST(Crc32, EqualsZlibWithInvertedStartAndResult)
{
   const char* text = "The quick brown fox jumps over the lazy dog";
   const S32 n = S32(strlen(text));
   const U32 ours = ~computeCrc32(text, n, 0xFFFFFFFFu);
   EXPECT_EQ(ours, U32(crc32(0, reinterpret_cast<const Bytef*>(text), n)));
   EXPECT_EQ(ours, 0x414FA339u);

   U8 bytes[256];
   for (S32 i = 0; i < 256; ++i)
      bytes[i] = U8(i * 7 + 3);
   // Running values continue across pieces.
   const U32 split = computeCrc32(bytes + 100, 156, computeCrc32(bytes, 100, 0xFFFFFFFFu));
   EXPECT_EQ(~split, U32(crc32(0, bytes, 256)));
   // An empty piece hands the running value back unchanged.
   EXPECT_EQ(computeCrc32(bytes, 0, 1234u), 1234u);
}

TEST(Crc32, OfAStreamCoversItWholeAndRewinds)
{
   std::vector<U8> bytes(10000);
   for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = U8(i * 31 + 7);
   MemStream stream(U32(bytes.size()), bytes.data());
   // Starting at 123 shows that the stream version rewinds before it reads, and not only
   // afterwards.
   stream.setPosition(123);
   EXPECT_EQ(computeCrc32OfStream(&stream, 0xFFFFFFFFu), computeCrc32(bytes.data(), S32(bytes.size()), 0xFFFFFFFFu));
   EXPECT_EQ(stream.getPosition(), 0u);
}
