#pragma once
// The sounds controls make (button presses, refused input): a profile named by a
// control or its style is played through the audio layer, unless a player is installed
// in its place (tests record sounds that way).
class AudioProfile;
class SimObject;

namespace GuiSound
{
/// The profile "InputDeniedSound" that text controls play on refused input; null while
/// none exists.
AudioProfile* findDeniedSound();
/// Plays the profile's sound; a null profile plays nothing.
void play(AudioProfile* profile);
/// Sends every sound to the player instead; null plays through the audio layer again.
void setPlayer(void (*player)(SimObject* audioProfile));
} // namespace GuiSound
