/*
 * Reads the arguments in pairs, matching port options against the service names; a port not given
 * stays an empty optional.
 */
#include "serverOptions.h"

#include "wholeNumber.h"


bool parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error)
{
   for (int i = 1; i < argc; i += 2)
   {
      const std::string option = argv[i];
      // An odd word left at the end has no partner: with argc 2, i is 1 and i + 1 equals argc.
      if (i + 1 == argc)
      {
         error = option + " needs a value";
         return false;
      }
      const char* value = argv[i + 1];
      if (option == "--settings")
      {
         options.settingsPath = value;
         continue;
      }
      size_t service = 0;
      while (service < ServiceNames.size() && option != std::string("--") + ServiceNames[service])
         ++service;
      if (service == ServiceNames.size())
      {
         error = "unknown option " + option;
         return false;
      }
      uint16_t port = 0;
      if (!readWholeNumber(value, port))
      {
         error = std::string("not a port: ") + value;
         return false;
      }
      options.ports[service] = port;
   }
   return true;
}
