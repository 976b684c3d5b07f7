#pragma once
// The sound description datablock: how a sound plays (volume, looping, streaming, 3D
// distances and cones, volume channel). Scripts declare it; servers send it to clients
// bit-packed.
#include "audio/description.h"
#include "console/objects/simDatablock.h"

class AudioDescription : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   /// Brings the record into range: volume and cone values, loop gaps in order, the
   /// type a channel 0..31. Distances and cones only matter for 3D sounds and are
   /// left as given otherwise.
   bool onAdd() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   static void initPersistFields();

   /// The record a sound is made from.
   Audio::Description mDescription;

   DECLARE_CONOBJECT(AudioDescription);
};
