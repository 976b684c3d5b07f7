#pragma once
// Reading RIFF WAVE files: 8- or 16-bit PCM in one or two channels.
#include "audio/soundData.h"

class Stream;

/// Walks the file's chunks to the first "data" chunk that follows a playable PCM "fmt "
/// chunk, and leaves the stream at the first byte of its samples. `dataSize` gets the
/// size the chunk claims, which the file may not hold. False for a file without such
/// data, or whose format is not 8- or 16-bit PCM in one or two channels.
bool findWavData(Stream& stream, PcmFormat* pcm, U32* dataSize);

/// Takes the samples of the file's data (those that really arrive, in whole frames).
/// False, with nothing taken, when findWavData finds none.
bool readWavSound(Stream& stream, SoundData* sound);
