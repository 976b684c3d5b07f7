// Address texts of any shape: parsed (numeric forms only, so no real host lookup is
// ever made), printed back, and the printed form parsed again to the same address.
#include "platform/platformNet.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   const std::string text(reinterpret_cast<const char*>(data), size);
   NetAddress address;
   if (!Net::stringToNumericAddress(text.c_str(), &address))
      return 0;
   char printed[Net::AddressStringSize];
   Net::addressToString(&address, printed);
   NetAddress again;
   if (!Net::stringToNumericAddress(printed, &again) || !Net::compareAddresses(&address, &again) ||
       address.port != again.port)
      __builtin_trap();
   return 0;
}
