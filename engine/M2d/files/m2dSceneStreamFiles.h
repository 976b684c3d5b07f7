#pragma once
// What scene files, copy files and clones share: file names as scripts give them, and
// scene objects made by class name.
#include "platform/types.h"

class m2dSceneObject;

/// Longest file name after expansion, terminator included.
static constexpr U32 m2dMaxFileNameLength = 1024;

/// The name expanded as script file names are ("~/", "./"); the name as given when
/// that fails.
const char* m2dExpandFileName(const char* name, char (&buffer)[m2dMaxFileNameLength]);

/// A new, unregistered object of the class, when that is a creatable scene object
/// class; null for any other name (a file must not make file objects or controls).
m2dSceneObject* m2dCreateSceneObject(const char* className);
