#pragma once
// How a sound plays: the record a sound description holds, read as a whole when a sound
// is created and copied into the stream of a streamed sound.
#include "math/mPoint.h"
#include "platform/types.h"

namespace Audio
{
struct Description
{
   F32 volume = 1.0f;
   bool isLooping = false;
   bool isStreaming = false;
   bool is3D = false;
   F32 referenceDistance = 1.0f;
   F32 maxDistance = 100.0f;
   S32 coneInsideAngle = 360;
   S32 coneOutsideAngle = 360;
   F32 coneOutsideVolume = 1.0f;
   Point3F coneVector = Point3F(0.0f, 0.0f, 1.0f);
   F32 environmentLevel = 0.0f;
   S32 loopCount = -1;
   S32 minLoopGap = 0;
   S32 maxLoopGap = 0;
   /// The volume channel, 0..31.
   S32 type = 0;
};
} // namespace Audio
