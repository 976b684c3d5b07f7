/*
 * Registers two datablock classes and the console types for fields that point at them, converting
 * between the pointer and the object's name, and forwards sounds to a player callback that starts
 * out null.
 */
#include "gui/core/guiAudioStandIns.h"

#include "console/console.h"
#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(AudioDescription);
IMPLEMENT_CO_DATABLOCK_V1(AudioProfile);

namespace
{
void (*gPlayer)(SimObject*) = nullptr;

template <class T>
const char* getDatablockName(void* dptr, const EnumTable*, U32)
{
   T* object = *static_cast<T**>(dptr);
   // Both a null field and an unnamed object read as empty text.
   return object && object->getName() ? object->getName() : "";
}

template <class T>
void setDatablock(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   // An argument count other than one stores null, which clears the field.
   T* object = nullptr;
   if (argc == 1)
      Sim::findObject(argv[0], object);
   *static_cast<T**>(dptr) = object;
}
} // namespace

void GuiSound::registerTypes()
{
   Con::registerType("AudioDescriptionPtr", TypeAudioDescriptionPtr, sizeof(AudioDescription*),
                     getDatablockName<AudioDescription>, setDatablock<AudioDescription>);
   Con::registerType("AudioProfilePtr", TypeAudioProfilePtr, sizeof(AudioProfile*), getDatablockName<AudioProfile>,
                     setDatablock<AudioProfile>);
}

void GuiSound::play(SimObject* audioProfile)
{
   if (gPlayer && audioProfile)
      gPlayer(audioProfile);
}

void GuiSound::setPlayer(void (*player)(SimObject*))
{
   gPlayer = player;
}
