#pragma once
// Libraries loaded when first called rather than at the program's start, for those a run
// may never use: each linked library costs every start the loading and linking of it and
// of the libraries it brings along. A folder keeps a table of the functions it calls and
// fills it by name once the library is loaded. The names are looked up in the whole
// program, so a library preloaded ahead of the loaded one still stands in for any of its
// functions, as it did when the library was linked.

namespace LazyLibrary
{
/// Loads the library into the program's global scope, as a linked one is (a library
/// already in the program is only found). When it cannot be loaded the program ends
/// there, with the message the dynamic loader gives for a linked library that is
/// missing, and nothing else runs: its shutdown could call the library again.
void load(const char* file);
/// The address of a function of a loaded library; a function it lacks ends the program
/// as above.
void* find(const char* file, const char* name);
/// Whether the library is in the program, without loading it.
bool isPresent(const char* file);
} // namespace LazyLibrary

/// A member of a function table, typed from the function's declaration.
#define MORVEL_LAZY_FIELD(prefix, name) decltype(&::prefix##name) name;
/// Fills that member of `table` from `file`.
#define MORVEL_LAZY_LOOKUP(table, file, prefix, name) \
   table.name = reinterpret_cast<decltype(table.name)>(LazyLibrary::find(file, #prefix #name));
