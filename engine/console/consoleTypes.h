#pragma once
// Ids of the console types. The console registers the basic types 0-14 itself; the
// other ids belong to the subsystems that register them.
#include "platform/types.h"

enum ConsoleBasicType : S32
{
   TypeU8 = 0,           ///< "char": one byte
   TypeS32 = 1,          ///< "int"
   TypeS32Vector = 2,    ///< "intList": Vector<S32>
   TypeBool = 3,         ///< "bool": one byte
   TypeBoolVector = 4,   ///< "boolList": Vector<bool>
   TypeF32 = 5,          ///< "float"
   TypeF32Vector = 6,    ///< "floatList": Vector<F32>
   TypeString = 7,       ///< "string": interned ignoring letter case
   TypeCaseString = 8,   ///< "caseString": interned with letter case kept
   TypeFilename = 9,     ///< "filename": expanded like script file names, interned
   TypeEnum = 10,        ///< "enumval": S32 shown through the field's EnumTable
   TypeFlag = 11,        ///< "flag": the field's flag mask bits of an S32
   TypeColorI = 12,      ///< "ColorI"
   TypeColorF = 13,      ///< "ColorF"
   TypeSimObjectPtr = 14 ///< "SimObjectPtr": SimObjectPtr<SimObject> (weak), set by name, id or path
};

/// Ids registered by other subsystems.
enum ConsoleSubsystemType : S32
{
   TypePoint2I = 15,
   TypePoint2F = 16,
   TypePoint3F = 17,
   TypePoint4F = 18,
   TypeRectI = 19,
   TypeRectF = 20,
   TypeMatrixPosition = 21,
   TypeMatrixRotation = 22,
   TypeBox3F = 23,
   TypeGuiProfile = 24,
   TypeAudioDescriptionPtr = 32,
   TypeAudioProfilePtr = 33,
   Typem2dDatablockPtr = 42,
   Typem2dImageMapDatablock = 43,
};

namespace Con
{
/// Registers the basic types 0-14; part of library start-up, before Con::init.
void registerBasicTypes();
}
