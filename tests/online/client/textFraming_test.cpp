/*
 * Checks how NUL-ended texts are cut from received bytes, and that both the receive buffer and the
 * send queue keep to their caps.
 */
#include "online/client/textFraming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
void receive(TextReceiveBuffer& buffer, std::string_view bytes)
{
   while (!bytes.empty())
   {
      // The free space may be smaller than the input, so the bytes go in by pieces; the assertion
      // stops the loop when a full buffer would make it endless.
      const std::span<char> space = buffer.freeSpace();
      ASSERT_FALSE(space.empty());
      const size_t count = std::min(space.size(), bytes.size());
      std::copy_n(bytes.data(), count, space.data());
      buffer.commit(count);
      bytes.remove_prefix(count);
   }
}

TEST(TextFraming, AHandlerThatResetsTheBufferStopsTheCutting)
{
   TextReceiveBuffer buffer;
   // The explicit length 11 keeps the embedded NULs, where a plain literal would end at "one".
   receive(buffer, std::string_view("one\0two\0thr", 11));
   std::vector<std::string> texts;
   EXPECT_FALSE(buffer.takeTexts([&](std::string_view text) {
      texts.emplace_back(text);
      buffer.reset();
   }));
   EXPECT_EQ(texts, std::vector<std::string>{"one"});
   EXPECT_EQ(buffer.pendingBytes(), 0u);
}

TEST(TextFraming, AnUnfinishedTextMayFillTheCapButNoMore)
{
   TextReceiveBuffer buffer(8192);
   receive(buffer, std::string(8191, 'a'));
   receive(buffer, std::string_view("\0", 1));
   std::vector<size_t> sizes;
   EXPECT_TRUE(buffer.takeTexts([&](std::string_view text) { sizes.push_back(text.size()); }));
   EXPECT_EQ(sizes, std::vector<size_t>{8191});

   // Without a NUL, 8192 bytes use the whole cap: no text comes out and no space is left.
   receive(buffer, std::string(8192, 'a'));
   EXPECT_TRUE(buffer.takeTexts([&](std::string_view) { FAIL(); }));
   EXPECT_TRUE(buffer.freeSpace().empty());
}

TEST(TextFraming, TheSendQueueRefusesWhatPassesItsCap)
{
   TextSendQueue queue(10);
   EXPECT_TRUE(queue.append("123456", 6));
   // 6 + 5 passes 10, so nothing of it is queued and 4 more still fit.
   EXPECT_FALSE(queue.append("12345", 5));
   EXPECT_TRUE(queue.append("1234", 4));
   EXPECT_EQ(queue.size(), 10u);
}
}
