#pragma once
// Slots for the local variables of script code: every `%name` that a function (or the
// top-level code) selects gets a small number, so that a running call keeps the entries
// of its variables in an array instead of looking each up by name on every access.
#include "platform/types.h"

class CodeBlock;

class LocalSlotTable
{
public:
   enum : U16
   {
      /// A site without a slot: a global, or a function with more locals than slots.
      NoSlot = 0xFFFF,
   };

   LocalSlotTable() = default;
   ~LocalSlotTable();
   LocalSlotTable(const LocalSlotTable&) = delete;
   LocalSlotTable& operator=(const LocalSlotTable&) = delete;

   /// Numbers the local names of the block's code: each function from 0 (its parameters
   /// first), the top-level code apart.
   void build(const CodeBlock& block);
   void clear();

   /// Per code position: the slot of a select instruction's or a parameter's name operand,
   /// NoSlot elsewhere. At a function's name operand: how many slots the function uses.
   const U16* sites() const { return mSites; }
   U32 slotCount(U32 functionIp) const { return mSites[functionIp]; }
   U32 topLevelSlotCount() const { return mTopLevelCount; }

private:
   U16* mSites = nullptr;
   U32 mTopLevelCount = 0;
};
