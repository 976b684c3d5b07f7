#pragma once
// A ghost-always object for download tests (never part of the program): it carries the
// names of sound files (blank-separated), and its ghost registers only when they are all
// here, each checked the way a sound profile checks its file while the connection looks
// for missing files.
#include "sim/netObject.h"

class TestSoundNetObject : public NetObject
{
   typedef NetObject Parent;

public:
   TestSoundNetObject();

   /// On a ghost being checked for missing files: fails when a sound file is missing.
   bool onAdd() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   static void initPersistFields();

   StringTableEntry soundFiles;

   DECLARE_CONOBJECT(TestSoundNetObject);
};
