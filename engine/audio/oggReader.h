#pragma once
// Decoding an Ogg Vorbis file whole into 16-bit PCM.
#include "audio/soundData.h"

class Stream;

/// Default of $pref::Audio::maxDecodedBytes, the most PCM one Ogg file may decode to.
constexpr U32 DefaultMaxDecodedBytes = 256u << 20;

/// Opens the file and decodes every sample of every link, at the first link's rate, in
/// its channels (mono or stereo; more gives nothing). The whole length the file claims
/// is held; what decoding leaves unfilled stays silent. False for a file that does not
/// open, has no length (a stream without positions), or would decode to more bytes
/// than $pref::Audio::maxDecodedBytes allows.
bool readOggSound(Stream& stream, SoundData* sound);
