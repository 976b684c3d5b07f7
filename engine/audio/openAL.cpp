// The OpenAL entry-point table: its stubs, binding it by name and loading and freeing
// the library it is filled from.
#include "audio/openAL.h"

#include "console/console.h"
#include "platformSDL/libraryLoader.h"

#include <type_traits>

namespace
{
/// The stand-in of every entry point of one signature: ignores its arguments and gives
/// the fixed result.
template <class Signature, int Result>
struct Stub;

template <class R, class... Args, int Result>
struct Stub<R(Args...), Result>
{
   static R call(Args...)
   {
      if constexpr (std::is_void_v<R>)
         return;
      else if constexpr (std::is_pointer_v<R>)
         return nullptr;
      else
         return R(Result);
   }
};

template <class Pointer, int Result>
constexpr Pointer stubOf()
{
   return &Stub<std::remove_pointer_t<Pointer>, Result>::call;
}
} // namespace

namespace ALTable
{
#define MORVEL_AL_DEFINE_POINTER(name, type, stubResult) type name = stubOf<type, stubResult>();
MORVEL_AL_ENTRY_POINTS(MORVEL_AL_DEFINE_POINTER)
#undef MORVEL_AL_DEFINE_POINTER
} // namespace ALTable

namespace
{
struct EntryPoint
{
   const char* name;
   void (*bind)(GLProc address);
   void (*unbind)();
   bool (*isStub)();
};

const EntryPoint EntryPoints[] = {
#define MORVEL_AL_ENTRY_RECORD(name, type, stubResult)                                  \
   {#name, [](GLProc address) { ALTable::name = reinterpret_cast<type>(address); },      \
    [] { ALTable::name = stubOf<type, stubResult>(); },                                  \
    [] { return ALTable::name == stubOf<type, stubResult>(); }},
   MORVEL_AL_ENTRY_POINTS(MORVEL_AL_ENTRY_RECORD)
#undef MORVEL_AL_ENTRY_RECORD
};
constexpr U32 EntryPointCount = sizeof(EntryPoints) / sizeof(EntryPoints[0]);
static_assert(EntryPointCount == 93, "every OpenAL 1.1 entry point has one record");

constexpr const char* LibraryName = "OpenAL32.dll";
void* gLibrary = nullptr;

void unbindOpenALFunctions()
{
   for (const EntryPoint& entry : EntryPoints)
      entry.unbind();
}

/// Looks every name up, even after a miss, so that every missing one is reported.
bool bindOpenALFunctions()
{
   bool all = true;
   for (const EntryPoint& entry : EntryPoints)
   {
      const GLProc address = LibraryLoading::loader().lookup(gLibrary, entry.name);
      if (address)
         entry.bind(address);
      else
      {
         Con::errorf(" Missing OpenAL function '%s'", entry.name);
         all = false;
      }
   }
   return all;
}
} // namespace

namespace Audio
{
bool OpenALDLLInit()
{
   OpenALDLLShutdown();
   gLibrary = LibraryLoading::loader().open(LibraryName);
   if (!gLibrary)
      return false;
   if (bindOpenALFunctions())
      return true;
   OpenALDLLShutdown();
   return false;
}

void OpenALDLLShutdown()
{
   if (gLibrary)
      LibraryLoading::loader().close(gLibrary);
   gLibrary = nullptr;
   unbindOpenALFunctions();
}

U32 openALEntryPointCount()
{
   return EntryPointCount;
}

const char* openALEntryPointName(U32 index)
{
   return index < EntryPointCount ? EntryPoints[index].name : nullptr;
}

bool isOpenALStub(U32 index)
{
   return index < EntryPointCount && EntryPoints[index].isStub();
}
} // namespace Audio
