// Arbitrary bytes read by the JPEG reader: refused or read whole, never a crash.
#include "bitmapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(&GBitmap::readJPEG, data, size);
}
