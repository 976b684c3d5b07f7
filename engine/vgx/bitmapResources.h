#pragma once
// Bitmaps as resources: the readers registered by file extension, and the search
// that finds a bitmap by a name without extension.
#include "platform/types.h"

class GBitmap;
class ResourceObject;

/// Registers the readers of ".png", ".jng", ".jpg", ".bmp", ".bm8" and ".dbm" with the
/// resource manager, in that order.
void registerBitmapResourceTypes();

/// The first of name, name.jpg, name.png, name.gif and name.bmp that the resource
/// manager knows; null when none is.
ResourceObject* findBitmapFile(const char* name);

/// A new bitmap (the caller owns it) read from the file findBitmapFile finds for path;
/// when none is found the name is tried one directory up, then two (a/b/c/name, then
/// a/b/name, then a/name). Null when nothing is found or the file does not read.
GBitmap* loadBitmapFile(const char* path);
