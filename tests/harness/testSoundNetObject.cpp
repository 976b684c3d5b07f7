/*
 * Carries a list of sound file names from a server object to its ghost and lets the ghost register
 * only if the files pass a check. The names travel through packUpdate and unpackUpdate into
 * soundFiles, which onAdd reads, so on a ghost the update has to be unpacked before registration.
 */
#include "harness/testSoundNetObject.h"

#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/stringTable.h"

#include <sstream>
#include <string>

IMPLEMENT_CO_NETOBJECT_V1(TestSoundNetObject);

TestSoundNetObject::TestSoundNetObject() : soundFiles(StringTable->insert(""))
{
   mNetFlags = Ghostable | ScopeAlways;
}

void TestSoundNetObject::initPersistFields()
{
   Parent::initPersistFields();
   addField("soundFiles", TypeString, Offset(soundFiles, TestSoundNetObject));
}

bool TestSoundNetObject::onAdd()
{
   if (gNetMissingFileCheck)
   {
      // Every file is looked at, so that all the missing ones are recorded.
      bool found = true;
      // Whitespace splits the names, so a file name cannot contain a blank; an empty list runs no
      // checks and passes.
      std::istringstream names(soundFiles);
      for (std::string name; names >> name;)
      {
         AudioProfile profile;
         profile.mFilename = StringTable->insert(name.c_str());
         char error[256] = "";
         // preload stands first in the condition, so it still runs after an earlier file has
         // failed.
         found = profile.preload(false, error, sizeof(error)) && found;
      }
      if (!found)
         return false;
   }
   if (!Parent::onAdd())
      return false;
   if (isGhost())
      Con::printf("Sound object registered with %s", soundFiles);
   return true;
}

U32 TestSoundNetObject::packUpdate(NetConnection*, U32, BitStream* stream)
{
   stream->writeString(soundFiles);
   // No mask bits are handed back, so nothing is left over for a later update.
   return 0;
}

void TestSoundNetObject::unpackUpdate(NetConnection*, BitStream* stream)
{
   char name[256];
   stream->readString(name);
   // The buffer lives on the stack, so the field keeps the string table's copy instead.
   soundFiles = StringTable->insert(name);
}
