#pragma once
// The GL side of the texture manager: formats, padding and palette expansion of the
// image sent, and the upload of its levels. Internal to the texture manager.
#include "vgx/gTexManager.h"

namespace TextureUpload
{
/// The preferences that shape uploads (bound to console variables by the manager).
struct Preferences
{
   bool force16BitTexture = false;
   bool forcePalettedTexture = false;
   bool allowCompression = false;
   bool disableSubImage = false;
   bool textureTrilinear = false;
   F32 textureAnisotropy = 0;
};
Preferences& preferences();
/// GL textures are made, filled and deleted only while the display is active or a
/// resurrect runs (answered by the manager).
bool glWorkAllowed();

/// Makes the object's GL name from the bitmap, uploading levels from firstLevel on;
/// true when the object has a GL name afterwards.
bool createGLName(GBitmap* bitmap, bool clamp, U32 firstLevel, U32 type, TextureObject* object);
/// Sends the object's kept bitmap again (levels re-specified or replaced).
void refresh(TextureObject* object);
/// Deletes the object's GL name (when GL work is allowed) and zeroes it.
void deleteGLName(TextureObject* object);
/// Sets the wrap mode of the bound texture.
void applyWrap(bool clamp);
} // namespace TextureUpload
