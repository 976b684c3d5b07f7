#pragma once
// m2dBaseDatablock: the root of every datablock of the scene engine. It adds a valid
// flag (set when the class accepted the datablock's data at registration) and
// membership in the one set of all 2D datablocks; a configuration datablock that
// script changes is applied again to the scene objects that use it.
//
// Fields that name a 2D datablock are of the console type m2dDatablockPtr: a weak
// reference, so a datablock that script deletes reads as none.
#include "console/objects/simDatablock.h"

class SimSet;

class m2dBaseDatablock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   m2dBaseDatablock() = default;

   bool onAdd() override;
   void onRemove() override;
   /// Applies this configuration again to every scene object directly in the root
   /// group that names it.
   void onStaticModified(const char* fieldName) override;

   bool isValid() const { return mValid; }

   static void initPersistFields();
   /// Registers the console type m2dDatablockPtr; again is harmless.
   static void registerDatablockPtrType();
   /// The set of all registered 2D datablocks, made at first use and registered with
   /// the object model while it has members.
   static SimSet& getDatablockSet();
   /// The set, or null before anything made it.
   static SimSet* findDatablockSet();

   DECLARE_CONOBJECT(m2dBaseDatablock);

protected:
   /// Classes whose registration accepts their data as it stands pass true: onAdd then
   /// makes them valid. Others set the flag themselves.
   explicit m2dBaseDatablock(bool validWhenAdded) : mValidWhenAdded(validWhenAdded) {}
   void setValid(bool valid) { mValid = valid; }

private:
   bool mValid = false;
   bool mValidWhenAdded = false;
};

/// The object as a datablock of class T that its class accepted, or null.
template <class T>
T* m2dUsableDatablock(SimObject* object)
{
   T* datablock = dynamic_cast<T*>(object);
   return datablock && datablock->isValid() ? datablock : nullptr;
}
