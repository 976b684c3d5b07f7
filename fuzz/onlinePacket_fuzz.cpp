// Arbitrary received text through the lobby protocol's parse and the percent codec: no
// crash, no read past the text, and built messages parse back to what was built.
#include "online/client/asyncPacket.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   const std::string_view text(reinterpret_cast<const char*>(data), size);
   if (PercentDecode(PercentEncode(text)) != text)
      __builtin_trap();

   const AsyncPacket packet = AsyncPacket::Parse(1, text);
   if (packet.text != text || packet.isSystem != text.starts_with('$'))
      __builtin_trap();

   // Arguments survive a build whatever they hold; the name (written as it is) survives
   // when it holds nothing the parse would read differently.
   const AsyncPacket rebuilt = AsyncPacket::Parse(1, AsyncPacket::Build(1, packet.isSystem, packet.name, packet.args).text);
   const bool plainName = packet.name.find_first_of(":%+") == std::string::npos &&
                          (packet.isSystem || !packet.name.starts_with('$'));
   if (plainName && (rebuilt.name != packet.name || rebuilt.args != packet.args))
      __builtin_trap();
   return 0;
}
