#pragma once
// The sound profile datablock: a sound file and the description it plays with. A
// profile may preload its file's buffer when it is added, so that the first play does
// not wait for the file.
#include "audio/audioBuffer.h"
#include "audio/audioDescription.h"
#include "console/objects/simDatablock.h"

class AudioProfile : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   AudioProfile();

   /// Refuses a datablock profile whose description is no datablock (clients would
   /// never receive it); preloads the buffer when asked to and a driver runs.
   bool onAdd() override;
   void packData(BitStream* stream) override;
   /// Takes what a server sent and asks for preloading.
   void unpackData(BitStream* stream) override;
   /// On a client that checks for missing files (for download), fails when the file
   /// gives no buffer.
   bool preload(bool server, char* errorBuffer, U32 errorBufferSize) override;
   static void initPersistFields();

   /// The preloaded buffer, held while the profile lives.
   Resource<AudioBuffer> mBuffer;
   SimObjectPtr<AudioDescription> mDescriptionObject;
   StringTableEntry mFilename;
   bool mPreload;

   DECLARE_CONOBJECT(AudioProfile);
};
