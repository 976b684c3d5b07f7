#pragma once
// The reference to a named datablock in a scene object's record: a flag byte, then the
// datablock's object name when the flag is set. Records keep names, not numbers, so
// that a file finds the datablocks of the run that reads it.
#include "M2d/files/m2dStreamScheme.h"
#include "console/objects/simObject.h"

inline m2dFieldWriter& m2dWriteDatablockName(m2dFieldWriter& write, const SimObject* datablock)
{
   write(datablock != nullptr);
   if (datablock)
      write.name(datablock->getName());
   return write;
}

/// Reads the flag and, when it is set, the name; false when no name followed (a
/// short read included: the reader says which).
inline bool m2dReadDatablockName(m2dFieldReader& read, const char*& name)
{
   bool present = false;
   name = "";
   if (!read(present).ok() || !present)
      return false;
   return read.name(name).ok();
}
