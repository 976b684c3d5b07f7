// Arbitrary bytes read by the PNG reader: refused or read whole, never a crash.
#include "bitmapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(&GBitmap::readPNG, data, size);
}
