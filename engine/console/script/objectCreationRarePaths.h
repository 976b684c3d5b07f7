#pragma once
// The rare paths of object creation, out of line in objectCreation.cpp so that the inline
// steps the dispatch loop runs (objectCreation.h) stay small.
#include "console/objects/simBase.h"
#include "core/stringTable.h"
#include "platform/types.h"

class CodeBlock;

namespace ObjectCreation
{
/// The data block a declaration names again: reused when its class matches, refused
/// otherwise. Null (and *settled false) when no data block has the name.
SimObject* redeclaredDataBlock(const char* className, const char* objectName, bool* settled);

/// The fields of the named parent object copied into the new one.
void copyParentFields(CodeBlock* block, U32 instructionIp, SimObject* object, StringTableEntry parentName,
                      const char* className);

/// The text of $instantGroup, as getVariable gives it (warning included).
const char* instantGroupText();
} // namespace ObjectCreation
