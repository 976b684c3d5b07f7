/*
 * Hands out datablock ids from a counter over the reserved range and stamps datablocks with keys
 * from a second counter. Both counters are shared by all datablocks and go back to their start
 * together. An id has to be in the reserved range by the time onAdd runs, or the datablock does
 * not enter the datablock group.
 */
#include "console/objects/simDatablock.h"

#include "console/console.h"
#include "console/objects/simBase.h"

IMPLEMENT_CO_DATABLOCK_V1(SimDataBlock);

namespace
{
SimObjectId gNextDataBlockId = Sim::DataBlockObjectIdFirst;
U32 gModifiedKeyCounter = 0;
} // namespace

bool SimDataBlock::isDataBlockId(SimObjectId id)
{
   return id >= Sim::DataBlockObjectIdFirst && id <= Sim::DataBlockObjectIdLast;
}

SimDataBlock::SimDataBlock() : modifiedKey(0) { setModStaticFields(true); }

bool SimDataBlock::assignId()
{
   // An id already in the range is kept, so a repeated call uses up no further id.
   if (isDataBlockId(getId()))
      return true;
   // Ids past the reserved range would collide with ordinary objects' ids.
   if (gNextDataBlockId > Sim::DataBlockObjectIdLast)
   {
      Con::errorf("SimDataBlock::assignId - too many datablocks: all %u datablock ids are in use; %s not added.",
                  Sim::DataBlockObjectIdLast - Sim::DataBlockObjectIdFirst + 1, getName() ? getName() : "(unnamed)");
      return false;
   }
   setId(gNextDataBlockId++);
   return true;
}

bool SimDataBlock::onAdd()
{
   Parent::onAdd();
   modifiedKey = ++gModifiedKeyCounter;
   if (isDataBlockId(getId()) && Sim::getDataBlockGroup())
      Sim::getDataBlockGroup()->addObject(this);
   return true;
}

void SimDataBlock::onStaticModified(const char*) { modifiedKey = gModifiedKeyCounter++; }

void SimDataBlock::packData(BitStream*) {}
void SimDataBlock::unpackData(BitStream*) {}
bool SimDataBlock::preload(bool, char*, U32) { return true; }

// Datablocks still alive would keep ids that assignId then hands out again.
void SimDataBlock::resetIdsAndKeys()
{
   gNextDataBlockId = Sim::DataBlockObjectIdFirst;
   gModifiedKeyCounter = 0;
}
