/*
 * Registers two console field types that refer to sound datablocks, both built from one pair of
 * templates. The setter looks the object up by the given text and stores it in a SimObjectPtr; the
 * getter reads that pointer back as a name, or as empty text when the object is gone or unnamed.
 */
#include "audio/audioConsoleTypes.h"

#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

namespace
{
template <class T>
const char* getDataBlockName(void* dptr, const EnumTable*, U32)
{
   const T* object = *static_cast<SimObjectPtr<T>*>(dptr);
   return object && object->getName() ? object->getName() : "";
}

template <class T>
void setDataBlock(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   if (argc != 1)
   {
      Con::printf("Cannot set multiple args to a single pointer.");
      return;
   }
   // Stays null for an empty argument, which clears the field without a message.
   T* object = nullptr;
   if (argv[0][0] && !Sim::findObject(argv[0], object))
      Con::printf("Object '%s' is not a member of the '%s' data block class", argv[0],
                  T::getStaticClassRep()->getClassName());
   *static_cast<SimObjectPtr<T>*>(dptr) = object;
}

template <class T>
void registerDataBlockType(const char* typeName, S32 type)
{
   static_assert(sizeof(SimObjectPtr<T>) == sizeof(void*));
   Con::registerType(typeName, type, sizeof(SimObjectPtr<T>), getDataBlockName<T>, setDataBlock<T>);
}
} // namespace

namespace Audio
{
void registerConsoleTypes()
{
   registerDataBlockType<AudioDescription>("AudioDescriptionPtr", TypeAudioDescriptionPtr);
   registerDataBlockType<AudioProfile>("AudioProfilePtr", TypeAudioProfilePtr);
}
} // namespace Audio
