/*
 * Sizes sample frames from the AL format and copies a whole decoded sound into an OpenAL buffer.
 */
#include "audio/soundData.h"

#include "audio/openAL.h"

U32 PcmFormat::frameSize() const
{
   switch (format)
   {
   case AL_FORMAT_MONO8: return 1;
   case AL_FORMAT_MONO16:
   case AL_FORMAT_STEREO8: return 2;
   // 16-bit stereo ends here, two channels of two bytes, as does any format not named above.
   default: return 4;
   }
}

bool SoundData::upload(ALuint buffer) const
{
   alBufferData(buffer, format, bytes, ALsizei(size), ALsizei(rate));
   // While no library is bound the stub reports AL_INVALID_VALUE, so the upload counts as failed.
   return alGetError() == AL_NO_ERROR;
}
