#pragma once
// The loader of this system's graphics libraries.
#include "platformSDL/libraryLoader.h"

/// Opens "opengl32" as the system's GL library (whose context functions are the SDL
/// ones of wglShim.h) and "glu32" as the system's GLU; any other name is opened as the
/// file of that name.
LibraryLoader& systemLibraryLoader();
