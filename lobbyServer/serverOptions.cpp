#include "serverOptions.h"

#include <charconv>
#include <cstring>

bool parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error)
{
   for (int i = 1; i < argc; i += 2)
   {
      const char* option = argv[i];
      size_t service = 0;
      while (service < ServiceNames.size() &&
             !(std::strncmp(option, "--", 2) == 0 && std::strcmp(option + 2, ServiceNames[service]) == 0))
         ++service;
      if (service == ServiceNames.size())
      {
         error = std::string("unknown option ") + option;
         return false;
      }
      if (i + 1 == argc)
      {
         error = std::string(option) + " needs a port";
         return false;
      }
      const char* text = argv[i + 1];
      const char* end = text + std::strlen(text);
      uint16_t port = 0;
      const auto [stop, problem] = std::from_chars(text, end, port);
      if (problem != std::errc() || stop != end)
      {
         error = std::string("not a port: ") + text;
         return false;
      }
      options.ports[service] = port;
   }
   return true;
}
