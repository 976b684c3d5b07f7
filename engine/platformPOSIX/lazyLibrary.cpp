/*
 * Wraps dlopen and dlsym so that a failed load or lookup does not return to the caller: the reason
 * is printed and the process exits with 127.
 */
#include "platformPOSIX/lazyLibrary.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
[[noreturn]] void endAsTheLoaderDoes(const char* reason)
{
   // _Exit need not flush streams, so pending output is written first.
   std::fflush(nullptr);
   std::fprintf(stderr, "%s: error while loading shared libraries: %s\n", program_invocation_name, reason);
   std::_Exit(127);
}
} // namespace

namespace LazyLibrary
{
void load(const char* file)
{
   if (!::dlopen(file, RTLD_NOW | RTLD_GLOBAL))
      endAsTheLoaderDoes(::dlerror());
}

void* find(const char* file, const char* name)
{
   void* address = ::dlsym(RTLD_DEFAULT, name);
   if (!address)
      endAsTheLoaderDoes((std::string(file) + ": undefined symbol: " + name).c_str());
   return address;
}

bool isPresent(const char* file)
{
   void* present = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD);
   // A successful RTLD_NOLOAD open still adds a reference, given back here.
   if (present)
      ::dlclose(present);
   return present != nullptr;
}
} // namespace LazyLibrary
