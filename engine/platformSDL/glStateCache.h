#pragma once
// Keeps the switches that drawing code turns on and off around each draw (blending,
// texturing, the alpha and depth tests, face culling) from reaching the driver until a
// draw needs them. Code that draws a quad typically enables blending and texturing,
// draws, and disables both again; the next quad enables them again. Each real change
// makes the driver finish the vertices it holds and check its state anew, so a screen
// of quads drawn that way cost many times what the same quads cost without the
// changes. Once installed over the bound driver, glEnable and glDisable of those
// switches only note what is wanted; every GL call that draws, reads the state or
// saves it first hands the driver the switches that really changed. Callers see GL as
// they always did.
#include "platform/types.h"

namespace GLStateCache
{
/// Puts the cache in front of the functions the binding has just bound (when glEnable,
/// glDisable and glBegin are bound; again after another load is harmless).
void install();
/// The binding went back to its stubs: the cache forgets the driver it stood before.
void uninstall();
/// True while the cache stands in front of the driver.
bool isInstalled();
/// The number of contexts made while installed: what a context keeps (buffers) is
/// made again when this changed since.
U32 contextCount();
} // namespace GLStateCache
