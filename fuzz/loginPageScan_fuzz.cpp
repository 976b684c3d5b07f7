// The login page's HTML scan over arbitrary bytes: whatever the page, every text it reads
// stays within the cap, and the scan reads nothing past the page (the input is copied to
// a buffer of exactly its size, so the sanitizer sees a read beyond it).
#include "online/loginPageScan.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   std::unique_ptr<char[]> page(new char[size ? size : 1]);
   std::memcpy(page.get(), data, size);
   const LoginPageScan scan = scanLoginPage(std::string_view(page.get(), size));
   for (const std::optional<std::string>* text :
        {&scan.result, &scan.message, &scan.token, &scan.host, &scan.port, &scan.proxy})
      if (*text && (*text)->size() > LoginPageScan::MaxTextBytes)
         std::abort();
   if (scan.title.size() > LoginPageScan::MaxTextBytes)
      std::abort();
   return 0;
}
