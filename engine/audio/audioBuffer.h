#pragma once
// A sound file decoded into one OpenAL buffer. Buffers are resources: registered under
// their file name, shared by every sound that names the file, and loaded into OpenAL on
// first use (and again after a driver restart).
#include "audio/openALTypes.h"
#include "core/resManager.h"
#include "core/stringTable.h"

class AudioBuffer : public ResourceInstance
{
public:
   explicit AudioBuffer(StringTableEntry fileName) : mFileName(fileName) {}
   ~AudioBuffer() override;
   AudioBuffer(const AudioBuffer&) = delete;
   AudioBuffer& operator=(const AudioBuffer&) = delete;

   /// Makes ".wav" and ".ogg" known to the resource manager. Their files are never built
   /// by it: buffers are made by find only.
   static void registerResourceTypes();

   /// The buffer of a sound file, holding one lock; empty when none can be made. A name
   /// ending in ".wav" falls back to the same name ending in ".ogg" (registered under
   /// that name), when only that one exists.
   static Resource<AudioBuffer> find(const char* fileName);

   /// The AL buffer with the file's samples, made and filled on first use; 0 without a
   /// driver, or when the file cannot be read or uploaded.
   ALuint getALBuffer();

   StringTableEntry getFileName() const { return mFileName; }

   /// Bytes of decoded samples the AL buffers of the running driver hold, together; a
   /// file that would take them past $pref::Audio::maxTotalDecodedBytes is not loaded.
   static U64 decodedBytes();

private:
   bool readInto(ResourceObject* entry);
   /// This buffer's samples no longer count in decodedBytes().
   void releaseDecoded();

   StringTableEntry mFileName;
   ALuint mALBuffer = 0;
   /// The driver start-up the AL buffer belongs to: names of earlier ones mean nothing now.
   U32 mDriverGeneration = 0;
   /// What the AL buffer's samples count in decodedBytes().
   U64 mDecodedBytes = 0;
};

/// Default of $pref::Audio::maxTotalDecodedBytes.
constexpr U64 DefaultMaxTotalDecodedBytes = 512u << 20;
