#pragma once
// Decoded PCM of one whole sound file, as it goes into one OpenAL buffer.
#include "audio/openALTypes.h"
#include "platform/platform.h"

struct SoundData
{
   SoundData() = default;
   ~SoundData() { Platform::free(bytes); }
   SoundData(const SoundData&) = delete;
   SoundData& operator=(const SoundData&) = delete;

   /// Bytes per sample frame of the format.
   U32 frameSize() const;
   /// Uploads the samples into an AL buffer; true when OpenAL reports no error.
   bool upload(ALuint buffer) const;

   ALenum format = AL_FORMAT_MONO16;
   U32 rate = 22050;
   /// Allocated with Platform::malloc; null when there are none.
   char* bytes = nullptr;
   U32 size = 0;
};
