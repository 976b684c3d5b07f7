#pragma once
// Which filling of its pixels a texture holds. A copy of a texture's pixels (an atlas)
// is current only while this stays the same: a texture filled again, or a freed
// texture whose memory came back as another one, reads as other contents.
#include "platform/types.h"

struct TextureObject;

/// A number no other filling of any texture in the process had; 0 for none.
U32 textureContents(const TextureObject* texture);
