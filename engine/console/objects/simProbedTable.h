#pragma once
// Removal from a table with open addressing and linear probing, without tombstones:
// the entries after the hole that may live there move back, so every probe still
// ends at the first empty slot.
#include "platform/types.h"

/// Empties slots[hole] (a table of mask + 1 slots); isEmpty tells an empty slot,
/// homeOf the slot an entry's probe starts from.
template <class Slot, class IsEmpty, class HomeOf>
void eraseProbedSlot(Slot* slots, U32 mask, U32 hole, IsEmpty isEmpty, HomeOf homeOf)
{
   for (U32 at = (hole + 1) & mask; !isEmpty(slots[at]); at = (at + 1) & mask)
   {
      const U32 home = homeOf(slots[at]) & mask;
      if (((at - home) & mask) >= ((at - hole) & mask))
      {
         slots[hole] = slots[at];
         hole = at;
      }
   }
   slots[hole] = Slot{};
}
