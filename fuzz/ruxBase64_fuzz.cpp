// Arbitrary texts decoded as packet bodies. Input: a byte for the caller's maximum (times
// 8 bytes), then the text. The count never passes the maximum, nothing is written past
// it, and what decodes encodes back to the same count of bytes.
#include "online/ruxBase64.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size == 0)
      return 0;
   const U32 maximum = U32(data[0]) * 8;
   const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
   std::vector<U8> buffer(maximum); // exactly the maximum: the sanitizer sees any overrun
   const U32 count = base64Decode(text, buffer.data(), maximum);
   if (count > maximum)
      std::abort();
   std::vector<U8> again(count);
   if (base64Decode(base64Encode(buffer.data(), count), again.data(), count) != count ||
       std::vector<U8>(buffer.begin(), buffer.begin() + count) != again)
      std::abort();
   return 0;
}
