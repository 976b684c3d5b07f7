#pragma once
// Datablocks: static descriptions that scripts declare once, that take ids from
// the reserved range 3 to 1026 and live in the DataBlockGroup.
#include "console/objects/simObject.h"

class BitStream;

class SimDataBlock : public SimObject
{
   typedef SimObject Parent;

public:
   SimDataBlock();

   bool onAdd() override;
   void onStaticModified(const char* fieldName) override;

   virtual void packData(BitStream* stream);
   virtual void unpackData(BitStream* stream);
   /// Prepares the datablock for use; on failure fills errorBuffer (of
   /// errorBufferSize bytes) with the reason and returns false.
   virtual bool preload(bool server, char* errorBuffer, U32 errorBufferSize);

   /// Gives the datablock the next reserved id unless its id is already in the
   /// reserved range. False, with a console error, when the range is used up.
   bool assignId();
   /// Changes whenever the datablock is added or a registered field is set.
   U32 getModifiedKey() const { return modifiedKey; }

   /// Back to id 3 and counter 0 (after every datablock was deleted).
   static void resetIdsAndKeys();
   /// True for ids of the reserved datablock range.
   static bool isDataBlockId(SimObjectId id);

   DECLARE_CONOBJECT(SimDataBlock);

protected:
   U32 modifiedKey;
};
