/*
 * Moves a sound's file name and description between script fields, the network stream and a loaded
 * buffer. packData and unpackData mirror each other, so a change to one needs the same change in
 * the other. onAdd and preload both look the file up through AudioBuffer::find, but only onAdd
 * keeps the result, in mBuffer.
 */
#include "audio/audioProfile.h"

#include "audio/openAL.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/safePath.h"
#include "sim/netObject.h"

IMPLEMENT_CO_DATABLOCK_V1(AudioProfile);

namespace
{
/// Datablock ids travel as their offset in the datablock range.
constexpr S32 DataBlockIdBits = 10;
} // namespace

AudioProfile::AudioProfile() : mFilename(nullptr), mPreload(false) {}

void AudioProfile::initPersistFields()
{
   Parent::initPersistFields();
   addField("filename", TypeFilename, Offset(mFilename, AudioProfile));
   addField("description", TypeAudioDescriptionPtr, Offset(mDescriptionObject, AudioProfile));
   addField("preload", TypeBool, Offset(mPreload, AudioProfile));
}

bool AudioProfile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A profile without a description, or with an id outside the datablock range, passes this
   // check.
   if (mDescriptionObject && isDataBlockId(getId()) && !isDataBlockId(mDescriptionObject->getId()))
   {
      Con::errorf("AudioProfile: data dataBlock not networkable (use datablock to create).");
      return false;
   }
   // Preloading is best effort: with no current context, or no buffer found, the profile is still
   // added.
   if (mPreload && mFilename && mFilename[0] && alcGetCurrentContext())
   {
      mBuffer = AudioBuffer::find(mFilename);
      if (mBuffer)
         mBuffer->getALBuffer();
   }
   return true;
}

void AudioProfile::packData(BitStream* stream)
{
   Parent::packData(stream);
   // The id is sent relative to the first datablock id: one that lies 5 above it travels as 5, and
   // 10 bits hold offsets 0 to 1023.
   if (stream->writeFlag(mDescriptionObject))
      stream->writeInt(S32(mDescriptionObject->getId() - Sim::DataBlockObjectIdFirst), DataBlockIdBits);
   stream->writeString(mFilename ? mFilename : "");
}

void AudioProfile::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   if (stream->readFlag())
   {
      AudioDescription* description = nullptr;
      Sim::findObject(SimObjectId(stream->readInt(DataBlockIdBits)) + Sim::DataBlockObjectIdFirst, description);
      mDescriptionObject = description;
   }
   char fileName[256];
   stream->readString(fileName);
   // The name came from the server: it may only name a file inside the game.
   if (fileName[0] && refuseUnsafePath("AudioProfile::unpackData", "load", fileName))
      fileName[0] = 0;
   // A refused name arrives here empty, which onAdd treats as no file to preload.
   mFilename = StringTable->insert(fileName);
   mPreload = true;
}

bool AudioProfile::preload(bool server, char* errorBuffer, U32 errorBufferSize)
{
   if (!Parent::preload(server, errorBuffer, errorBufferSize))
      return false;
   if (server || !gNetMissingFileCheck)
      return true;
   // Looked up so that the resource manager records a missing file for download.
   return bool(AudioBuffer::find(mFilename));
}
