// Finding sound files as buffers, and filling their AL buffers.
#include "audio/audioBuffer.h"

#include "audio/audio.h"
#include "audio/oggReader.h"
#include "audio/openAL.h"
#include "audio/soundFileNames.h"
#include "audio/wavReader.h"
#include "console/console.h"
#include "core/stream.h"

#include <algorithm>
#include <cstring>

namespace
{
/// The decoded bytes of the AL buffers made since the driver started (a restart drops them all).
struct DecodedTotal
{
   U32 generation = 0;
   U64 bytes = 0;
};
DecodedTotal gDecoded;

// The reset happens lazily, on the first use after a restart. Go through this function and not
// gDecoded, or bytes from an earlier driver would count against the limit.
DecodedTotal& decodedTotal()
{
   if (gDecoded.generation != Audio::driverGeneration())
      gDecoded = DecodedTotal{Audio::driverGeneration(), 0};
   return gDecoded;
}

U64 totalDecodedByteLimit()
{
   const char* text = Con::getVariable("$pref::Audio::maxTotalDecodedBytes");
   // Only an unset or empty preference means the default. Zero, a negative number or NaN gives a
   // limit of 0, which refuses any file with samples.
   if (!text[0])
      return DefaultMaxTotalDecodedBytes;
   const F64 value = Con::getFloatVariable("$pref::Audio::maxTotalDecodedBytes");
   // Capped before the cast, because converting a double too large for U64 is undefined.
   return value > 0.0 ? U64(std::min(value, 1e18)) : 0;
}

ResourceInstance* makeNothing(Stream*)
{
   return nullptr;
}

/// The entry locked, when it holds a buffer; an entry of another kind of resource (an
/// image named by mistake) is let go.
ResourceObject* loadBuffer(const char* name)
{
   ResourceObject* entry = gResourceManager->load(name);
   // The cast also fails for an entry without an instance. The lock taken by load is given back in
   // both cases.
   if (entry && !dynamic_cast<AudioBuffer*>(entry->mInstance))
   {
      gResourceManager->unlock(entry);
      return nullptr;
   }
   return entry;
}
} // namespace

AudioBuffer::~AudioBuffer()
{
   // After a restart the same number may name another sound's buffer, so a name from an earlier
   // driver is dropped without being deleted.
   if (mALBuffer && mDriverGeneration == Audio::driverGeneration())
      alDeleteBuffers(1, &mALBuffer);
   releaseDecoded();
}

U64 AudioBuffer::decodedBytes()
{
   return decodedTotal().bytes;
}

void AudioBuffer::releaseDecoded()
{
   // Bytes of an earlier driver left the total when it was reset, so they are not subtracted
   // again. Zeroing the field afterwards makes a second call harmless.
   if (mDriverGeneration == Audio::driverGeneration())
      decodedTotal().bytes -= std::min(mDecodedBytes, decodedTotal().bytes);
   mDecodedBytes = 0;
}

void AudioBuffer::registerResourceTypes()
{
   gResourceManager->registerExtension(".wav", makeNothing);
   gResourceManager->registerExtension(".ogg", makeNothing);
}

Resource<AudioBuffer> AudioBuffer::find(const char* fileName)
{
   if (!gResourceManager || !fileName)
      return Resource<AudioBuffer>();
   if (ResourceObject* entry = loadBuffer(fileName))
      return entry;

   char alternative[ResourceManager::MaxFullNameLength + 1] = "";
   const size_t length = std::strlen(fileName);
   if (length < sizeof(alternative) && hasSoundExtension(fileName, ".wav"))
   {
      std::memcpy(alternative, fileName, length - 3);
      // The last three characters are replaced: "shot.wav" has length 8, so "shot." is copied and
      // "ogg" appended. The length stays the same, so the check above also covers the new name.
      std::strcpy(alternative + length - 3, "ogg");
      if (ResourceObject* entry = loadBuffer(alternative))
         return entry;
   }

   // Neither name is loaded as a buffer yet, so the manager is asked which file it knows, the
   // requested name first.
   const char* name = gResourceManager->find(fileName)                    ? fileName
                      : alternative[0] && gResourceManager->find(alternative) ? alternative
                                                                            : nullptr;
   if (!name)
      return Resource<AudioBuffer>();
   // The name is interned because it may point into the local array, while the buffer keeps the
   // pointer for its lifetime.
   AudioBuffer* buffer = new AudioBuffer(StringTable->insert(name));
   if (!gResourceManager->add(name, buffer))
   {
      delete buffer;
      return Resource<AudioBuffer>();
   }
   return loadBuffer(name);
}

ALuint AudioBuffer::getALBuffer()
{
   if (!alcGetCurrentContext())
      return 0;
   alGetError();
   // All three must hold: a name exists, it belongs to the running driver, and OpenAL still knows
   // it. Otherwise the file is decoded again into a new buffer.
   if (mALBuffer && mDriverGeneration == Audio::driverGeneration() && alIsBuffer(mALBuffer))
      return mALBuffer;

   // Must run before mDriverGeneration is updated below, or bytes counted under an earlier driver
   // would be taken off the current total.
   releaseDecoded();
   mALBuffer = 0;
   alGenBuffers(1, &mALBuffer);
   if (alGetError() != AL_NO_ERROR)
   {
      mALBuffer = 0;
      return 0;
   }
   mDriverGeneration = Audio::driverGeneration();
   ResourceObject* entry = gResourceManager ? gResourceManager->find(mFileName) : nullptr;
   if (entry && readInto(entry))
      return mALBuffer;
   // Forgotten once deleted: OpenAL may give the name to another buffer.
   alDeleteBuffers(1, &mALBuffer);
   mALBuffer = 0;
   return 0;
}

bool AudioBuffer::readInto(ResourceObject* entry)
{
   bool (*read)(Stream&, SoundData*) = hasSoundExtension(mFileName, ".wav")   ? readWavSound
                                        : hasSoundExtension(mFileName, ".ogg") ? readOggSound
                                                                               : nullptr;
   if (!read)
      return false;
   Stream* stream = gResourceManager->loadStream(entry);
   if (!stream)
      return false;
   SoundData sound;
   const bool decoded = read(*stream, &sound);
   // Closed before the result is looked at, so that a failed decode does not leave the stream
   // open.
   gResourceManager->closeStream(stream);
   if (!decoded)
      return false;
   // OpenAL keeps its own copy of every buffer's samples: what they take together is bounded.
   const U64 limit = totalDecodedByteLimit();
   // Written as a subtraction because adding the sizes could overflow; the first test keeps limit
   // - sound.size from wrapping. With a limit of 100 and a sound of 30, a total of 70 is accepted
   // and 71 refused.
   if (sound.size > limit || decodedTotal().bytes > limit - sound.size)
   {
      Con::errorf("AudioBuffer: '%s' not loaded: decoded sounds would take more than "
                  "$pref::Audio::maxTotalDecodedBytes (%llu bytes).",
                  mFileName, static_cast<unsigned long long>(limit));
      return false;
   }
   if (!sound.upload(mALBuffer))
      return false;
   // Counted only after the upload succeeded, so a failed load leaves the total unchanged.
   mDecodedBytes = sound.size;
   decodedTotal().bytes += sound.size;
   return true;
}
