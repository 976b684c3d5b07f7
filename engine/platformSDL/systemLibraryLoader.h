#pragma once
// The loader of this system's libraries (graphics and sound), opened by the names the
// engine gives them.
#include "platformSDL/libraryLoader.h"

/// Opens "opengl32" as the system's GL library (whose context functions are the SDL
/// ones of wglShim.h), "glu32" as the system's GLU and "OpenAL32.dll" as the system's
/// OpenAL; any other name is opened as the file of that name. The settings file may
/// name another file for any of them:
///
///   [Libraries]
///   OpenAL32.dll=/opt/sound/libopenal.so.1
LibraryLoader& systemLibraryLoader();
