#pragma once
// The interned names of fields' elements: `%obj.pos[2]` reaches the dynamic field "pos2".
#include "core/stringTable.h"

/// The slot name followed by the index text, interned. A whole-number index (what nearly
/// every script uses) finds the name it made before without joining or hashing the text.
StringTableEntry fieldElementName(StringTableEntry slotName, const char* arrayIndex);
