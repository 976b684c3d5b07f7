#pragma once
// Reading a RIFF WAVE file whole: 8- or 16-bit PCM in one or two channels.
#include "audio/soundData.h"

class Stream;

/// Walks the file's chunks and takes the samples of the first "data" chunk that follows a
/// playable PCM "fmt " chunk (the samples that really arrive, in whole frames). False,
/// with nothing taken, for a file without such data, or whose format is not 8- or 16-bit
/// PCM in one or two channels.
bool readWavSound(Stream& stream, SoundData* sound);
