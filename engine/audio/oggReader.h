#pragma once
// Decoding Ogg Vorbis files into 16-bit PCM: whole, or piece by piece for streaming.
#include "audio/soundData.h"

class OggVorbisFile;
class Stream;

/// Default of $pref::Audio::maxDecodedBytes, the most PCM one Ogg file may decode to.
constexpr U32 DefaultMaxDecodedBytes = 256u << 20;

/// The PCM an open file decodes to: 16-bit in the first link's channels (mono or
/// stereo) at its rate, and the sample frames of all links. False for other channel
/// counts, or a file without a length (a stream without positions).
bool readOggLayout(OggVorbisFile& file, PcmFormat* pcm, S64* frames);

/// Decodes up to `size` bytes (whole frames) into `dest`, passing over holes in the
/// data: the bytes delivered, fewer only at the end of the file or on a read error.
U32 readOggPCM(OggVorbisFile& file, char* dest, U32 size);

/// The most PCM one Ogg file may decode to: $pref::Audio::maxDecodedBytes, or
/// DefaultMaxDecodedBytes when unset.
U64 oggDecodedByteLimit();

/// Opens the file and decodes every sample of every link as readOggLayout gives them, up
/// to the length the file claims. The buffer grows as samples really decode: a claim
/// only bounds it. False for a file that does not open, has no layout, decodes no
/// sample, or would decode to more bytes than oggDecodedByteLimit() allows.
bool readOggSound(Stream& stream, SoundData* sound);
