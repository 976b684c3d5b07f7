/*
 * Exposes a sound's playback record to scripts, brings it into range and carries it over the
 * network. Scripts write straight into the record through the registered fields, and onAdd then
 * corrects the values once, when the object is added. packData and unpackData must mirror each
 * other field by field: the stream has no tags, so one changed width or order garbles everything
 * after it. Looping and 3D values are sent only when their flag is set.
 */
#include "audio/audioDescription.h"

#include "audio/audio.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"

#include <algorithm>

IMPLEMENT_CO_DATABLOCK_V1(AudioDescription);

namespace
{
// Widths of the packed fields; the layout is what peers read.
constexpr S32 VolumeBits = 6;
// Nine bits hold 0 to 511, enough for the 0 to 360 degrees that onAdd allows.
constexpr S32 ConeAngleBits = 9;
constexpr S32 ConeVectorBits = 8;
constexpr S32 TypeBits = 3;
} // namespace

void AudioDescription::initPersistFields()
{
   // The fields are plain offsets into the record, so an assignment is not checked here. A value
   // changed after onAdd has run stays as the script set it, and users of the record must allow
   // for that.
   Parent::initPersistFields();
   addField("volume", TypeF32, Offset(mDescription.volume, AudioDescription));
   addField("isLooping", TypeBool, Offset(mDescription.isLooping, AudioDescription));
   addField("isStreaming", TypeBool, Offset(mDescription.isStreaming, AudioDescription));
   addField("is3D", TypeBool, Offset(mDescription.is3D, AudioDescription));
   addField("referenceDistance", TypeF32, Offset(mDescription.referenceDistance, AudioDescription));
   addField("maxDistance", TypeF32, Offset(mDescription.maxDistance, AudioDescription));
   addField("coneInsideAngle", TypeS32, Offset(mDescription.coneInsideAngle, AudioDescription));
   addField("coneOutsideAngle", TypeS32, Offset(mDescription.coneOutsideAngle, AudioDescription));
   addField("coneOutsideVolume", TypeF32, Offset(mDescription.coneOutsideVolume, AudioDescription));
   addField("coneVector", TypePoint3F, Offset(mDescription.coneVector, AudioDescription));
   addField("environmentLevel", TypeF32, Offset(mDescription.environmentLevel, AudioDescription));
   addField("loopCount", TypeS32, Offset(mDescription.loopCount, AudioDescription));
   addField("minLoopGap", TypeS32, Offset(mDescription.minLoopGap, AudioDescription));
   addField("maxLoopGap", TypeS32, Offset(mDescription.maxLoopGap, AudioDescription));
   addField("type", TypeS32, Offset(mDescription.type, AudioDescription));
}

bool AudioDescription::onAdd()
{
   if (!Parent::onAdd())
      return false;
   Audio::Description& d = mDescription;
   d.volume = std::clamp(d.volume, 0.0f, 1.0f);
   // Anything below -1 becomes -1; other counts are kept.
   d.loopCount = std::max(d.loopCount, -1);
   // The gaps in order, both taken before either changes.
   const S32 shortestGap = std::min(d.minLoopGap, d.maxLoopGap);
   d.maxLoopGap = std::max(d.minLoopGap, d.maxLoopGap);
   d.minLoopGap = std::max(shortestGap, 0);
   if (d.is3D)
   {
      d.referenceDistance = std::max(d.referenceDistance, 0.0f);
      // Keeps the maximum strictly above the reference distance: 20 and 20 become 20 and 20.01.
      // The comparison is negated so that a NaN maximum is replaced as well.
      if (!(d.referenceDistance < d.maxDistance))
         d.maxDistance = d.referenceDistance + 0.01f;
      d.coneInsideAngle = std::clamp(d.coneInsideAngle, 0, 360);
      // The outer cone is never narrower than the inner one: 90 inside with 45 outside gives 90
      // for both.
      d.coneOutsideAngle = std::max(d.coneInsideAngle, std::min(d.coneOutsideAngle, 360));
      d.coneOutsideVolume = std::clamp(d.coneOutsideVolume, 0.0f, 1.0f);
      d.coneVector.normalize();
      d.environmentLevel = std::clamp(d.environmentLevel, 0.0f, 1.0f);
   }
   // The type indexes the channel volume array, so an invalid one falls back to channel 0.
   if (d.type < 0 || d.type >= S32(Audio::ChannelCount))
      d.type = 0;
   return true;
}

void AudioDescription::packData(BitStream* stream)
{
   Parent::packData(stream);
   const Audio::Description& d = mDescription;
   // Six bits allow at most 64 different volumes, so a client's value may differ slightly from the
   // one declared.
   stream->writeFloat(d.volume, VolumeBits);
   if (stream->writeFlag(d.isLooping))
   {
      stream->writeS32(d.loopCount);
      stream->writeS32(d.minLoopGap);
      stream->writeS32(d.maxLoopGap);
   }
   stream->writeFlag(d.isStreaming);
   // This is the same condition under which onAdd clamps the cone values, so the angles written
   // here have been through that check.
   if (stream->writeFlag(d.is3D))
   {
      stream->writeF32(d.referenceDistance);
      stream->writeF32(d.maxDistance);
      stream->writeInt(d.coneInsideAngle, ConeAngleBits);
      stream->writeInt(d.coneOutsideAngle, ConeAngleBits);
      stream->writeFloat(d.coneOutsideVolume, VolumeBits);
      stream->writeNormalVector(&d.coneVector, ConeVectorBits);
      stream->writeF32(d.environmentLevel);
   }
   stream->writeInt(d.type, TypeBits);
}

void AudioDescription::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   Audio::Description& d = mDescription;
   d.volume = stream->readFloat(VolumeBits);
   // The assignment inside the condition is intended: the flag is stored and also decides whether
   // the loop fields follow. When it is false, they keep the values already in the record.
   if ((d.isLooping = stream->readFlag()))
   {
      stream->readS32(&d.loopCount);
      stream->readS32(&d.minLoopGap);
      stream->readS32(&d.maxLoopGap);
   }
   d.isStreaming = stream->readFlag();
   if ((d.is3D = stream->readFlag()))
   {
      stream->readF32(&d.referenceDistance);
      stream->readF32(&d.maxDistance);
      d.coneInsideAngle = stream->readInt(ConeAngleBits);
      d.coneOutsideAngle = stream->readInt(ConeAngleBits);
      d.coneOutsideVolume = stream->readFloat(VolumeBits);
      stream->readNormalVector(&d.coneVector, ConeVectorBits);
      stream->readF32(&d.environmentLevel);
   }
   d.type = stream->readInt(TypeBits);
}
