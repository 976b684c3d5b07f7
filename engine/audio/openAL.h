#pragma once
// The audio layer's only way to OpenAL: a table of function pointers, one per entry
// point of openALEntryPoints.h, bound by name from the library "OpenAL32.dll" (opened
// through the active library loader). Callers write alSourcePlay(source) as usual; each
// name is a pointer of the table. While no library is bound every pointer leads to a
// stub with a fixed, harmless result (no context, an error code, false, null), so
// callers call OpenAL unconditionally and get silence without a driver.
#include "audio/openALEntryPoints.h"
#include "platform/types.h"

namespace ALTable
{
#define MORVEL_AL_DECLARE_POINTER(name, type, stubResult) extern type name;
MORVEL_AL_ENTRY_POINTS(MORVEL_AL_DECLARE_POINTER)
#undef MORVEL_AL_DECLARE_POINTER
} // namespace ALTable

#define MORVEL_AL_USE_POINTER(name, type, stubResult) using ALTable::name;
MORVEL_AL_ENTRY_POINTS(MORVEL_AL_USE_POINTER)
#undef MORVEL_AL_USE_POINTER

namespace Audio
{
/// Loads the library (freeing one loaded before) and binds every entry point. False
/// when the library does not open or lacks an entry point (each missing name printed);
/// the table is then all stubs again.
bool OpenALDLLInit();
/// Frees the library and puts every stub back; harmless while nothing is loaded.
void OpenALDLLShutdown();

/// Number of entry points, and the name of entry point i in binding order.
U32 openALEntryPointCount();
const char* openALEntryPointName(U32 index);
/// True while entry point i is its stub.
bool isOpenALStub(U32 index);
} // namespace Audio
