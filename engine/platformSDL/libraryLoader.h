#pragma once
// Run-time loading of the graphics and sound libraries. The GL binding opens its
// libraries by the names the display devices give ("opengl32", "glu32", ...) and the
// OpenAL binding its own ("OpenAL32.dll") through the active loader: the system loader
// maps those names to the libraries of this system, and tests install a loader with a
// chosen set of symbols instead.
#include "platformSDL/glTypes.h"

#include <map>
#include <string>

class LibraryLoader
{
public:
   virtual ~LibraryLoader() = default;
   /// An open library, or null when it cannot be opened.
   virtual void* open(const char* name) = 0;
   virtual void close(void* library) = 0;
   /// The address of a symbol of an open library; null when it has none of that name.
   virtual GLProc lookup(void* library, const char* symbol) = 0;
};

namespace LibraryLoading
{
/// The loader in use: the installed one, else the system loader.
LibraryLoader& loader();
/// Installs a loader (null: back to the system loader). The caller keeps ownership.
void setLoader(LibraryLoader* loader);
} // namespace LibraryLoading

/// A loader over libraries made of named symbols held in memory. Tests describe the
/// libraries they want (which ones open and what each exports) and install it, so a
/// binding can be driven without a driver, or with recording entry points.
class SymbolTableLoader : public LibraryLoader
{
public:
   /// Makes a library of that name openable (with no symbols yet).
   void addLibrary(const std::string& name);
   /// Adds or replaces one symbol of a library (adding the library when needed).
   void define(const std::string& library, const std::string& symbol, GLProc address);
   /// Removes one symbol of a library.
   void undefine(const std::string& library, const std::string& symbol);
   /// The symbol as an open library of that name would give it (null when missing).
   GLProc find(const std::string& library, const std::string& symbol) const;
   /// How many times each library is open now.
   U32 openCount(const std::string& library) const;

   void* open(const char* name) override;
   void close(void* library) override;
   GLProc lookup(void* library, const char* symbol) override;

private:
   struct Library
   {
      std::string name;
      std::map<std::string, GLProc> symbols;
      U32 openCount = 0;
   };
   std::map<std::string, Library> mLibraries;
};
