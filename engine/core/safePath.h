#pragma once
// The check every name that comes from outside must pass before the engine writes a
// file by it (or reads one for a peer): relative, no '..' or '~' component, no drive or
// stream separator, and shorter than the 1024-byte name buffers.
#include "platform/types.h"

/// Longest accepted name, in characters.
static constexpr U32 MaxSafePathLength = 1023;

/// Null when path is safe; otherwise a short reason, for the caller's error message.
const char* getUnsafePathReason(const char* path);

/// Whether a relative name puts its file inside a folder of the game: a folder component
/// before the file's once "." and empty components are dropped ("prefs/x.cs" and
/// "./prefs//x.cs" do; "x.cs", "./x.cs" and ".//x.cs", beside the entry script, do not).
bool isInsideGameFolder(const char* path);

/// Prints "<caller>: refusing to <action> '<path>': <reason>." and answers true when the
/// path is unsafe; false (silently) when it may be used.
bool refuseUnsafePath(const char* caller, const char* action, const char* path);
