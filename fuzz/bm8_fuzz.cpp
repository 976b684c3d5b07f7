// Arbitrary bytes read by the ".bm8" reader: refused or read whole, never a crash.
#include "bitmapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(&GBitmap::readBM8, data, size);
}
