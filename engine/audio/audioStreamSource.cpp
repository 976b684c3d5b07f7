// The factory of stream sources.
#include "audio/audioStreamSource.h"

namespace Audio
{
AudioStreamSource* createStreamSource(const char*)
{
   // No kind of file streams yet: every streamed sound fails to be created.
   return nullptr;
}
} // namespace Audio
