#pragma once
// The ordered member list of a set. Beside the list it keeps where each member sits, so
// finding, adding and removing one member costs the same whatever the set's size; the order
// rules are the list's own (a removal moves the last member into the gap). A member keeps its
// position in itself for the first list that takes it in (for most objects their group, the
// only list they are in); the other lists longer than a few members index theirs.
#include "core/tVector.h"
#include "platform/types.h"

class SimObject;

class SimObjectList
{
public:
   typedef SimObject* const* iterator;

   SimObjectList() = default;
   ~SimObjectList();
   SimObjectList(const SimObjectList&) = delete;
   SimObjectList& operator=(const SimObjectList&) = delete;

   iterator begin() const { return mList.begin(); }
   iterator end() const { return mList.end(); }
   U32 size() const { return mList.size(); }
   SimObject* operator[](U32 index) const { return mList[index]; }
   SimObject* last() const { return mList.last(); }

   /// Appends unless already present.
   void pushBack(SimObject* object);
   /// Appends an object the caller knows is not listed.
   void append(SimObject* object);
   /// Moves or appends the object to the end (a move takes it out as remove does).
   void pushBackForce(SimObject* object);
   /// Removes the object, moving the last member into its place.
   void remove(SimObject* object);
   /// Removes the object keeping the order of the others.
   void removeStable(SimObject* object);
   /// Removes the member at index keeping the order of the others.
   void eraseStable(U32 index);
   /// Puts the object (not listed) at index, the members from there on one further.
   void insertAt(U32 index, SimObject* object);
   /// Removes the last member.
   void popLast();
   void clear();
   /// Index of the object, or -1.
   S32 indexOf(SimObject* object) const;
   void sortById();

private:
   /// Lists up to this long are searched; longer ones keep positions.
   static constexpr U32 SearchedLength = 16;

   /// Where each member not keeping its own position sits: open addressing on the object's address, linear probing, at
   /// most half full; removal shifts later entries back so no probe sequence breaks.
   struct Position
   {
      SimObject* object; ///< null: empty
      U32 index;
   };

   bool indexed() const { return mPositions != nullptr; }
   /// Whether the object keeps its position in this list itself (held even by a former member
   /// after clear(), so a position read there counts only where the list agrees).
   bool keepsOwnPosition(const SimObject* object) const;
   /// The object, just listed, keeps its position in itself unless another list does so.
   void takePositionPlace(SimObject* object);
   U32 slotOf(SimObject* object) const;
   void setPosition(SimObject* object, U32 index);
   /// Forgets where the object, now gone from the list, sat.
   void erasePosition(SimObject* object);
   void eraseIndexedPosition(SimObject* object);
   /// Keeps positions when the list has grown past SearchedLength, rebuilt from the list.
   void rebuildPositions();
   /// Positions of the members from index on, after they moved.
   void renumberFrom(U32 index);

   Vector<SimObject*> mList;
   Position* mPositions = nullptr;
   U32 mPositionMask = 0; ///< slot count - 1
};
