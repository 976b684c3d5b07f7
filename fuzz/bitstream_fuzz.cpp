// Arbitrary bytes read through every BitStream reader, in an order the input chooses:
// the first byte of each step picks the reader and its width, the rest is the packet.
#include "core/bitStream.h"
#include "math/mPoint.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 2)
      return 0;
   const size_t opCount = data[0] % 32 + 1;
   if (size < 1 + opCount)
      return 0;
   const uint8_t* ops = data + 1;
   std::vector<U8> packet(data + 1 + opCount, data + size);
   BitStream stream(packet.data(), S32(packet.size()));

   char text[256];
   U8 bytes[64];
   Point3F normal;
   for (size_t i = 0; i < opCount; i++)
   {
      const S32 width = ops[i] >> 3;   // 0..31
      switch (ops[i] & 7)
      {
      case 0: stream.readInt(width + 1); break;
      case 1: stream.readFlag(); break;
      case 2: stream.readFloat(width); break;
      case 3: stream.readSignedFloat(width); break;
      case 4:
         stream.readString(text);
         if (std::strlen(text) > 255)
            __builtin_trap();
         break;
      case 5: stream.readNormalVector(&normal, width % 24); break;
      case 6: stream.readClassId(U32(width % 4), U32(width / 4 % 5)); break;
      case 7: stream.read(U32(width) * 2, bytes); break;
      }
   }
   return 0;
}
