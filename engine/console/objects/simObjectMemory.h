#pragma once
// Memory of simulation objects. Scripts create and delete them by the thousand, and the
// general heap keeps only a few freed blocks of a size at hand, so a burst of deletes falls
// through to its slower bins; blocks are recycled here by size instead.
#include "platform/types.h"

namespace SimObjectMemory
{
/// A block of at least size bytes, 16-byte aligned.
void* alloc(dsize_t size);
/// Takes back a block alloc gave for the same size.
void release(void* memory, dsize_t size);
} // namespace SimObjectMemory
