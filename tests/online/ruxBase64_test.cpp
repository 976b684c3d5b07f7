// Base64 of packet bodies: sizes and padding, skipped white space, texts that are no
// whole groups, foreign characters and the caller's maximum.
#include "online/ruxBase64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string encode(const std::string& bytes)
{
   return base64Encode(reinterpret_cast<const U8*>(bytes.data()), U32(bytes.size()));
}

std::string decode(const std::string& text, U32 maximum = 64)
{
   std::vector<U8> buffer(maximum + 1, 0xEE);
   const U32 count = base64Decode(text, buffer.data(), maximum);
   EXPECT_EQ(buffer[maximum], 0xEE) << "written past the maximum";
   return std::string(buffer.begin(), buffer.begin() + count);
}
} // namespace

TEST(RuxBase64, EncodingPadsTheLastGroup)
{
   EXPECT_EQ(encode(""), "");
   EXPECT_EQ(encode("M"), "TQ==");
   EXPECT_EQ(encode("Ma"), "TWE=");
   EXPECT_EQ(encode("Man"), "TWFu");
   EXPECT_EQ(encode(std::string("\xFF\xFE\x00\x3F", 4)), "//4APw==");
}

TEST(RuxBase64, DecodingCases)
{
   struct Case
   {
      const char* text;
      U32 maximum;
      std::string bytes;
   };
   const Case cases[] = {
      {"TWE=", 64, "Ma"},
      {"T W\nE\t=\r", 64, "Ma"},        // white space inside is skipped
      {"TWF", 64, ""},                  // three characters: no whole group
      {"TWFuTWE=", 64, "ManMa"},        // eight ending in one "=": 5 bytes
      {"TWFuTWE", 64, ""},
      {"TWFu*TWFu", 64, "Man"},         // stops at the first foreign character
      {"TWFuTW.FuTWE=", 64, ""},        // six kept before it
      {"TWFuTWFu", 4, "ManM"},          // the maximum cuts
      {"TWFuTWFu", 0, ""},
      {"", 64, ""},
      {"====", 64, std::string(1, '\0')},
   };
   for (const Case& c : cases)
      EXPECT_EQ(decode(c.text, c.maximum), c.bytes) << c.text;
}

TEST(RuxBase64, EveryLengthRoundTrips)
{
   std::string bytes;
   for (int length = 0; length < 70; ++length)
   {
      EXPECT_EQ(encode(bytes).size(), size_t((length + 2) / 3 * 4));
      EXPECT_EQ(decode(encode(bytes), 128), bytes);
      bytes += char(length * 37 + 11);
   }
}
