/*
 * Routes a control's sound to the installed player if there is one, and otherwise to a new audio
 * source that is started only if it has a handle.
 */
#include "gui/core/guiSound.h"

#include "audio/audio.h"
#include "audio/audioProfile.h"
#include "console/objects/simBase.h"

namespace
{
// Null sends sounds to the audio layer.
void (*gPlayer)(SimObject*) = nullptr;
} // namespace

AudioProfile* GuiSound::findDeniedSound()
{
   AudioProfile* sound = nullptr;
   Sim::findObject("InputDeniedSound", sound);
   return sound;
}

void GuiSound::play(AudioProfile* profile)
{
   if (!profile)
      return;
   if (gPlayer)
   {
      gPlayer(profile);
      return;
   }
   AudioSourceSlot* slot = Audio::alxCreateSource(profile);
   if (slot && slot->handle)
      Audio::alxPlay(slot);
}

void GuiSound::setPlayer(void (*player)(SimObject*))
{
   gPlayer = player;
}
