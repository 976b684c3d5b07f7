#pragma once
// The namespace chain of objects that scripts extend through their "class" and
// "superClass" fields: engine class <- superClass <- class <- object name.
// The names are interned (or empty).
#include "core/stringTable.h"

class Namespace;
class SimObject;

/// Links the chain, skipping links the namespaces refuse, and gives the object the
/// namespace at its end.
void linkScriptNamespaces(SimObject* object, Namespace* engineNamespace, StringTableEntry className,
                          StringTableEntry superClassName);
/// Undoes linkScriptNamespaces from the object's end of the chain.
void unlinkScriptNamespaces(SimObject* object, Namespace* engineNamespace, StringTableEntry className,
                            StringTableEntry superClassName);
