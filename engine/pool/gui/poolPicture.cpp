/*
 * Chooses between a loaded texture and an empty handle by the name's first character, so name must
 * not be null.
 */
#include "pool/gui/poolPicture.h"

TextureHandle loadPoolPicture(const char* name)
{
   return *name ? TextureHandle(name, BitmapTexture, true) : TextureHandle();
}
