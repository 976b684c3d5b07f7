#pragma once
// Decoded PCM as it goes into OpenAL buffers: its format, and the samples of one whole
// sound file.
#include "audio/openALTypes.h"
#include "platform/platform.h"

/// The layout of PCM samples: an AL format (8- or 16-bit, mono or stereo) and a rate.
struct PcmFormat
{
   /// Bytes per sample frame of the format.
   U32 frameSize() const;

   ALenum format = AL_FORMAT_MONO16;
   U32 rate = 22050;
};

struct SoundData : PcmFormat
{
   SoundData() = default;
   ~SoundData() { Platform::free(bytes); }
   SoundData(const SoundData&) = delete;
   SoundData& operator=(const SoundData&) = delete;

   /// Uploads the samples into an AL buffer; true when OpenAL reports no error.
   bool upload(ALuint buffer) const;

   /// Allocated with Platform::malloc; null when there are none.
   char* bytes = nullptr;
   U32 size = 0;
};
