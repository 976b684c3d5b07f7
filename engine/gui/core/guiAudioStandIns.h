#pragma once
// Sound datablocks as the GUI names them, until the audio layer provides the real
// ones: plain datablock classes with their pointer-sized console types, and a play
// hook that does nothing unless the audio layer installs one.
#include "console/objects/simBase.h"

class AudioDescription : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(AudioDescription);
};

class AudioProfile : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(AudioProfile);
};

namespace GuiSound
{
/// Registers "AudioDescriptionPtr" (32) and "AudioProfilePtr" (33).
void registerTypes();
/// Plays the sound of a profile field (null plays nothing).
void play(SimObject* audioProfile);
/// The audio layer's player; null restores the silent one.
void setPlayer(void (*player)(SimObject* audioProfile));
} // namespace GuiSound
