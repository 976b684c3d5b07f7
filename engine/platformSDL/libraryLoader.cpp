// The loader switch and the in-memory symbol-table loader.
#include "platformSDL/libraryLoader.h"

#include "platformSDL/systemLibraryLoader.h"

namespace
{
// Holds the switch between the system loader and an installed one, and a loader that serves
// symbols from nested maps. Callers fetch the active loader through loader(), then use open,
// lookup and close; for the table loader, define and undefine change what later lookups return,
// even on libraries already open.
LibraryLoader* gInstalledLoader = nullptr;
} // namespace

namespace LibraryLoading
{
LibraryLoader& loader()
{
   return gInstalledLoader ? *gInstalledLoader : systemLibraryLoader();
}

void setLoader(LibraryLoader* loader)
{
   gInstalledLoader = loader;
}
} // namespace LibraryLoading

void SymbolTableLoader::addLibrary(const std::string& name)
{
   // Adding a name again keeps its symbols and open count.
   mLibraries[name].name = name;
}

void SymbolTableLoader::define(const std::string& library, const std::string& symbol, GLProc address)
{
   addLibrary(library);
   mLibraries[library].symbols[symbol] = address;
}

void SymbolTableLoader::undefine(const std::string& library, const std::string& symbol)
{
   auto found = mLibraries.find(library);
   if (found != mLibraries.end())
      found->second.symbols.erase(symbol);
}

GLProc SymbolTableLoader::find(const std::string& library, const std::string& symbol) const
{
   auto found = mLibraries.find(library);
   if (found == mLibraries.end())
      return nullptr;
   auto entry = found->second.symbols.find(symbol);
   return entry == found->second.symbols.end() ? nullptr : entry->second;
}

U32 SymbolTableLoader::openCount(const std::string& library) const
{
   auto found = mLibraries.find(library);
   return found == mLibraries.end() ? 0 : found->second.openCount;
}

void* SymbolTableLoader::open(const char* name)
{
   auto found = mLibraries.find(name);
   if (found == mLibraries.end())
      return nullptr;
   ++found->second.openCount;
   // The handle points into the map node; std::map nodes do not move, so adding other libraries
   // leaves it valid.
   return &found->second;
}

void SymbolTableLoader::close(void* library)
{
   Library* open = static_cast<Library*>(library);
   // Surplus closes stop at zero instead of wrapping the unsigned count.
   if (open && open->openCount > 0)
      --open->openCount;
}

GLProc SymbolTableLoader::lookup(void* library, const char* symbol)
{
   const Library* open = static_cast<const Library*>(library);
   return open ? find(open->name, symbol) : nullptr;
}
