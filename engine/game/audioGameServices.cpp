/*
 * Points the game services' update and shutdown hooks at the audio layer.
 */
#include "game/audioGameServices.h"

#include "audio/audio.h"
#include "game/gameServices.h"

void GameServices::installAudio()
{
   hooks().updateAudio = Audio::alxUpdate;
   hooks().shutdownAudio = Audio::OpenALShutdown;
}
