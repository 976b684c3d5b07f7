// Arbitrary bytes through the TCP framing, received in pieces of arbitrary sizes (the
// first bytes choose them), against a plain reading of the same bytes: the same texts in
// the same order, and a failure exactly when a text passes the cap.
#include "online/client/textFraming.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr size_t Cap = 4096;

struct Outcome
{
   std::vector<std::string> texts;
   bool overflowed = false;
};

/// What the framing must give: each NUL ends a text; an unfinished text that already fills
/// the cap cannot take another byte.
Outcome plainReading(std::string_view stream)
{
   Outcome outcome;
   std::string current;
   for (char byte : stream)
   {
      if (current.size() == Cap)
      {
         outcome.overflowed = true;
         break;
      }
      if (byte == '\0')
         outcome.texts.push_back(std::exchange(current, {}));
      else
         current += byte;
   }
   return outcome;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // Up to 4 piece sizes, each 1 to 4096, used in turn.
   const size_t sizeCount = std::min<size_t>(size / 2, 4);
   std::vector<size_t> pieces;
   for (size_t i = 0; i < sizeCount; ++i)
      pieces.push_back(1 + ((size_t(data[2 * i]) << 8 | data[2 * i + 1]) % Cap));
   if (pieces.empty())
      pieces.push_back(1);
   std::string_view stream(reinterpret_cast<const char*>(data) + 2 * sizeCount, size - 2 * sizeCount);

   Outcome framed;
   TextReceiveBuffer buffer(Cap);
   const auto collect = [&](std::string_view text) { framed.texts.emplace_back(text); };
   for (size_t turn = 0; !stream.empty() && !framed.overflowed; ++turn)
   {
      std::string_view piece = stream.substr(0, pieces[turn % pieces.size()]);
      stream.remove_prefix(piece.size());
      while (!piece.empty())
      {
         const std::span<char> space = buffer.freeSpace();
         if (space.empty())
         {
            framed.overflowed = true;
            break;
         }
         const size_t count = std::min(space.size(), piece.size());
         std::copy_n(piece.data(), count, space.data());
         buffer.commit(count);
         piece.remove_prefix(count);
         buffer.takeTexts(collect);
      }
   }

   const Outcome expected = plainReading(std::string_view(reinterpret_cast<const char*>(data) + 2 * sizeCount,
                                                          size - 2 * sizeCount));
   if (framed.texts != expected.texts || framed.overflowed != expected.overflowed)
      __builtin_trap();
   return 0;
}
