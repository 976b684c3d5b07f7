// The stream base, and the factory of stream sources by name.
#include "audio/audioStreamSource.h"

#include "audio/audio.h"
#include "audio/oggMixedStreamSource.h"
#include "audio/openAL.h"
#include "audio/soundFileNames.h"
#include "audio/vorbisStreamSource.h"
#include "audio/wavStreamSource.h"
#include "platform/platform.h"

// Needs an attached slot. Stopping comes first because OpenAL refuses to change the buffer of a
// playing source; buffer 0 then empties the whole queue.
void AudioStreamSource::detachSource()
{
   alSourceStop(slot->source);
   alSourcei(slot->source, AL_BUFFER, 0);
}

namespace Audio
{
AudioStreamSource* createStreamSource(const char* fileName)
{
   // The whole name must match, so "oggMixedStream.ogg" falls through to the extension tests and
   // gets a Vorbis stream.
   if (Platform::stricmp(fileName, "oggMixedStream") == 0)
      return new OggMixedStreamSource(fileName);
   if (hasSoundExtension(fileName, ".wav"))
      return new WavStreamSource(fileName);
   if (hasSoundExtension(fileName, ".ogg"))
      return new VorbisStreamSource(fileName);
   return nullptr;
}
} // namespace Audio
