#pragma once
// The pictures that the pool controls name in their fields, loaded on wake.
#include "vgx/gTexManager.h"

/// The named picture, clamped at its edges; none for an empty name.
TextureHandle loadPoolPicture(const char* name);
