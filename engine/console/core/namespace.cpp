// Namespaces: function tables with parent links, lookup caches and package layers.
#include "console/core/consoleInternal.h"

#include "console/script/codeBlock.h"
#include "platform/scriptConversions.h"
#include "core/dataChunker.h"

#include <new>

Namespace* Namespace::mNamespaceList = nullptr;
Namespace* Namespace::mGlobalNamespace = nullptr;
U32 Namespace::mCacheSequence = 1;
StringTableEntry Namespace::mActivePackages[Namespace::MaxActivePackages];
U32 Namespace::mNumActivePackages = 0;
U32 Namespace::mOldNumActivePackages = 0;

namespace Con
{
ClipboardHooks clipboardHooks;
}

namespace
{
/// Namespaces and entries live for the whole run; lookup tables until the next change.
ChunkAllocator& namespaceMemory()
{
   static ChunkAllocator allocator(16376);
   return allocator;
}

ChunkAllocator& lookupTableMemory()
{
   static ChunkAllocator allocator(16376);
   return allocator;
}

/// Every cache sequence is a new number, so that no cache entry of one state matches another.
U32 gLastSequence = 1;
/// The first sequence whose lookup tables are still in memory: a table made since may
/// hold again when its sequence comes back (see UnlinkUndo).
U32 gTablesSince = 1;
/// Bytes of lookup tables made since gTablesSince.
U32 gTableBytes = 0;
/// Beyond this the tables are freed at the next link change instead of being kept.
constexpr U32 MaxKeptTableBytes = 1u << 20;

/// The parent links removed lately (an object's class chain, when the last object of the
/// class is deleted), newest last, each with the cache sequence before and after it: a
/// script that creates and deletes objects of one class links the same chain again, and
/// the tables and inline caches of the sequence before come back with it instead of all
/// being made again.
struct UnlinkUndo
{
   struct Unlink
   {
      Namespace* child;
      Namespace* parent;
      U32 before;
      U32 after;
   };
   enum { Depth = 8 };
   Unlink unlinks[Depth];
   U32 count = 0;
};
UnlinkUndo gUnlinkUndo;

/// The latest moves from one cache sequence to another by a parent link that was removed
/// or made again, newest last: a lookup table made before such moves still holds when the
/// namespace whose link changed is not on its chain (the global namespace's, say, when an
/// object's class is unlinked).
struct LinkMoves
{
   struct Move
   {
      U32 from;
      U32 to;
      const Namespace* changed;
   };
   enum { Kept = 16 };
   Move moves[Kept];
   U32 count = 0; ///< moves made since the last trash, of which the last Kept are kept

   void add(U32 from, U32 to, const Namespace* changed) { moves[count++ % Kept] = Move{from, to, changed}; }
};
LinkMoves gLinkMoves;

bool onChain(const Namespace* start, const Namespace* wanted)
{
   for (const Namespace* walk = start; walk; walk = walk->mParent)
      if (walk == wanted)
         return true;
   return false;
}

void releaseCode(CodeBlock*& code)
{
   if (code)
      code->decRefCount();
   code = nullptr;
}
}

//------------------------------------------------------------------------------
// Entries

void Namespace::Entry::clear()
{
   releaseCode(mCode);
   cb.mStringCallbackFunc = nullptr;
   numbersCb.mIntNumbersFunc = nullptr;
}

void Namespace::Entry::setArgumentRange(S32 minArgs, S32 maxArgs)
{
   mMinArgs = minArgs;
   mMaxArgs = maxArgs;
   // A bound of 0 (or below, for the lowest) leaves that side open.
   const S32 low = minArgs > 0 ? minArgs : 0;
   const S32 high = maxArgs == 0 ? S32_MAX : maxArgs;
   // No count is taken: a low bound no count reaches.
   mArgcLow = high < low ? 0x80000000u : U32(low);
   mArgcSpan = high < low ? 0 : U32(high - low);
}

const char* Namespace::Entry::execute(S32 argc, const char** argv, EvalState* state)
{
   if (mType == ScriptFunctionType)
   {
      if (!mCode || mFunctionOffset == 0)
         return "";
      return mCode->exec(mFunctionOffset, mFunctionName, mNamespace, argc, argv, false, mPackage, -1);
   }
   // Markers are documentation only; calling one runs nothing and complains about nothing.
   if (mType < ScriptFunctionType)
      return "";

   if (!takesArgumentCount(argc))
   {
      Con::warnf(ConsoleLogEntry::Script, "%s::%s - wrong number of arguments.",
                 Platform::textOrNull(mNamespace->mName), mFunctionName);
      Con::warnf(ConsoleLogEntry::Script, "usage: %s", Platform::textOrNull(mUsage));
      return "";
   }

   static char returnBuffer[32];
   switch (mType)
   {
   case StringCallbackType:
      return cb.mStringCallbackFunc(state->thisObject, argc, argv);
   case IntCallbackType:
      Platform::sprintf(returnBuffer, sizeof(returnBuffer), "%d", cb.mIntCallbackFunc(state->thisObject, argc, argv));
      return returnBuffer;
   case FloatCallbackType:
      scriptFormatFloat(returnBuffer, sizeof(returnBuffer), cb.mFloatCallbackFunc(state->thisObject, argc, argv));
      return returnBuffer;
   case VoidCallbackType:
      cb.mVoidCallbackFunc(state->thisObject, argc, argv);
      return "";
   case BoolCallbackType:
      Platform::sprintf(returnBuffer, sizeof(returnBuffer), "%d",
                        cb.mBoolCallbackFunc(state->thisObject, argc, argv) ? 1 : 0);
      return returnBuffer;
   }
   return "";
}

//------------------------------------------------------------------------------
// Namespace list

void Namespace::init()
{
   mGlobalNamespace = find(nullptr, nullptr);
}

namespace
{
/// Every namespace by its name and package: an object named by script has a namespace of
/// its own, so there can be as many as there are objects. Namespaces are never removed.
class NamespaceIndex
{
public:
   Namespace* find(StringTableEntry name, StringTableEntry package) const
   {
      if (!mSlots)
         return nullptr;
      for (U32 slot = slotOf(name, package);; slot = (slot + 1) & mMask)
      {
         Namespace* ns = mSlots[slot];
         if (!ns || (ns->mName == name && ns->mPackage == package))
            return ns;
      }
   }

   void add(Namespace* ns)
   {
      if (++mCount * 2 > mMask + 1)
         grow();
      place(ns);
   }

private:
   U32 slotOf(StringTableEntry name, StringTableEntry package) const
   {
      const U64 key = U64(uintptr_t(name)) * 0x9E3779B97F4A7C15ull ^ U64(uintptr_t(package)) * 0xC2B2AE3D27D4EB4Full;
      return U32(key >> 40) & mMask;
   }

   void place(Namespace* ns)
   {
      U32 slot = slotOf(ns->mName, ns->mPackage);
      while (mSlots[slot])
         slot = (slot + 1) & mMask;
      mSlots[slot] = ns;
   }

   void grow()
   {
      Namespace** old = mSlots;
      const U32 oldCount = old ? mMask + 1 : 0;
      const U32 count = oldCount ? oldCount * 2 : 256;
      mSlots = static_cast<Namespace**>(namespaceMemory().alloc(S32(sizeof(Namespace*) * count)));
      for (U32 i = 0; i < count; i++)
         mSlots[i] = nullptr;
      mMask = count - 1;
      for (U32 i = 0; i < oldCount; i++)
         if (old[i])
            place(old[i]);
   }

   Namespace** mSlots = nullptr;
   U32 mMask = 0;
   U32 mCount = 0;
};

NamespaceIndex& namespaceIndex()
{
   static NamespaceIndex index;
   return index;
}
}

Namespace* Namespace::find(StringTableEntry name, StringTableEntry package)
{
   // Objects linking their class namespace as they are made and deleted ask for one name
   // over and over. Namespaces are never removed nor renamed, so the one found last is
   // simply compared first.
   static Namespace* foundLast = nullptr;
   if (foundLast && foundLast->mName == name && foundLast->mPackage == package)
      return foundLast;
   if (Namespace* found = namespaceIndex().find(name, package))
      return foundLast = found;
   Namespace* ns = new (namespaceMemory().alloc(sizeof(Namespace))) Namespace;
   ns->mName = name;
   ns->mPackage = package;
   ns->mNext = mNamespaceList;
   mNamespaceList = ns;
   namespaceIndex().add(ns);
   return ns;
}

void Namespace::shutdown()
{
   for (Namespace* walk = mNamespaceList; walk; walk = walk->mNext)
      for (Entry* entry = walk->mEntryList; entry; entry = entry->mNext)
         releaseCode(entry->mCode);
}

void Namespace::trashCache()
{
   // Every table is stale from now on (buildHashTable compares the sequence), so their
   // memory goes at once, without a walk over the namespaces.
   mCacheSequence = ++gLastSequence;
   gTablesSince = mCacheSequence;
   gTableBytes = 0;
   gUnlinkUndo.count = 0;
   gLinkMoves.count = 0;
   lookupTableMemory().freeBlocks();
}

bool Namespace::tableStillHolds() const
{
   if (!mHashTable || mHashSequence < gTablesSince)
      return false;
   // Back from the current sequence over the kept moves, to the one the table was made at.
   U32 reached = mCacheSequence;
   const U32 oldest = gLinkMoves.count > LinkMoves::Kept ? gLinkMoves.count - LinkMoves::Kept : 0;
   for (U32 i = gLinkMoves.count; i-- > oldest && reached != mHashSequence;)
   {
      const LinkMoves::Move& move = gLinkMoves.moves[i % LinkMoves::Kept];
      if (move.to != reached)
         continue;
      if (onChain(this, move.changed))
         return false;
      reached = move.from;
   }
   return reached == mHashSequence;
}

void Namespace::noteLinkChanged(Namespace* previousParent)
{
   // A namespace that no lookup has gone through while the tables in memory were made is
   // in none of them and behind no call site's inline cache (an object's namespace made just
   // now, or one whose object was never called).
   if (mLookedThroughAt < gTablesSince)
      return;
   UnlinkUndo& undo = gUnlinkUndo;
   if (mParent)
   {
      const UnlinkUndo::Unlink* last = undo.count ? &undo.unlinks[undo.count - 1] : nullptr;
      if (last && last->child == this && last->parent == mParent && last->after == mCacheSequence)
      {
         // Linked back as it was, nothing else changed since: the state before the unlink.
         gLinkMoves.add(mCacheSequence, last->before, this);
         mCacheSequence = last->before;
         undo.count--;
         return;
      }
   }
   else if (undo.count < UnlinkUndo::Depth && gTableBytes < MaxKeptTableBytes)
   {
      undo.unlinks[undo.count++] = UnlinkUndo::Unlink{this, previousParent, mCacheSequence, ++gLastSequence};
      gLinkMoves.add(mCacheSequence, gLastSequence, this);
      mCacheSequence = gLastSequence;
      return;
   }
   trashCache();
}

//------------------------------------------------------------------------------
// Entries of one namespace

Namespace::Entry* Namespace::createLocalEntry(StringTableEntry name)
{
   for (Entry* walk = mEntryList; walk; walk = walk->mNext)
   {
      if (walk->mFunctionName == name)
      {
         walk->clear();
         return walk;
      }
   }
   Entry* entry = new (namespaceMemory().alloc(sizeof(Entry))) Entry;
   entry->mNamespace = this;
   entry->mFunctionName = name;
   entry->mPackage = mPackage;
   entry->mNext = mEntryList;
   mEntryList = entry;
   return entry;
}

void Namespace::addFunction(StringTableEntry name, CodeBlock* cb, U32 functionOffset)
{
   Entry* entry = createLocalEntry(name);
   trashCache();
   entry->mUsage = nullptr;
   entry->mCode = cb;
   entry->mFunctionOffset = functionOffset;
   entry->mType = Entry::ScriptFunctionType;
   if (cb)
      cb->incRefCount();
}

#define MORVEL_NAMESPACE_ADD_COMMAND(CallbackType, member, kind)                                            \
   Namespace::Entry* Namespace::addCommand(StringTableEntry name, CallbackType cb, const char* usage,          \
                                           S32 minArgs, S32 maxArgs)                                          \
   {                                                                                                          \
      Entry* entry = createLocalEntry(name);                                                                  \
      trashCache();                                                                                           \
      entry->mUsage = usage;                                                                                  \
      entry->setArgumentRange(minArgs, maxArgs);                                                              \
      entry->mType = kind;                                                                                    \
      entry->cb.member = cb;                                                                                  \
      return entry;                                                                                           \
   }

MORVEL_NAMESPACE_ADD_COMMAND(StringCallback, mStringCallbackFunc, Entry::StringCallbackType)
MORVEL_NAMESPACE_ADD_COMMAND(IntCallback, mIntCallbackFunc, Entry::IntCallbackType)
MORVEL_NAMESPACE_ADD_COMMAND(FloatCallback, mFloatCallbackFunc, Entry::FloatCallbackType)
MORVEL_NAMESPACE_ADD_COMMAND(VoidCallback, mVoidCallbackFunc, Entry::VoidCallbackType)
MORVEL_NAMESPACE_ADD_COMMAND(BoolCallback, mBoolCallbackFunc, Entry::BoolCallbackType)
#undef MORVEL_NAMESPACE_ADD_COMMAND

namespace
{
/// Marker entry names are the name, "_" and a running number.
StringTableEntry numberedName(const char* name, U32 number)
{
   char suffix[16];
   Platform::sprintf(suffix, sizeof(suffix), "_%u", number);
   Vector<char> text;
   for (const char* c = name; *c; c++)
      text.push_back(*c);
   for (const char* c = suffix; *c; c++)
      text.push_back(*c);
   text.push_back(0);
   return StringTable->insert(text.address());
}
}

void Namespace::markGroup(const char* groupName, const char* usage)
{
   static U32 groupCounter = 0;
   Entry* entry = createLocalEntry(numberedName(groupName, groupCounter++));
   trashCache();
   if (usage)
      lastUsage = usage;
   else
      usage = lastUsage;
   entry->mUsage = usage;
   entry->cb.mGroupName = groupName;
   entry->setArgumentRange(-1, -2);
   entry->mType = Entry::GroupMarker;
}

void Namespace::addOverload(const char* functionName, const char* usage)
{
   static U32 overloadCounter = 0;
   Entry* entry = createLocalEntry(numberedName(functionName, overloadCounter++));
   trashCache();
   entry->mUsage = usage;
   entry->cb.mGroupName = functionName;
   entry->setArgumentRange(-1, -2);
   entry->mType = Entry::OverloadMarker;
}

//------------------------------------------------------------------------------
// Lookup cache: one open-addressing table per namespace that flattens its parent chain,
// so a call costs one probe sequence however deep the hierarchy is.

void Namespace::installEntry(Entry* entry)
{
   U32 index = internedNameBucket(entry->mFunctionName, mHashSize);
   while (mHashTable[index])
   {
      if (mHashTable[index]->mFunctionName == entry->mFunctionName)
         return; // a nearer namespace already defines the name
      index = index + 1 == mHashSize ? 0 : index + 1;
   }
   mHashTable[index] = entry;
}

U32 Namespace::fillHashTable(U32 size)
{
   mHashSize = size;
   mHashTable = static_cast<Entry**>(lookupTableMemory().alloc(S32(sizeof(Entry*) * size)));
   gTableBytes += U32(sizeof(Entry*) * size);
   for (U32 i = 0; i < size; i++)
      mHashTable[i] = nullptr;
   // Nearer namespaces first, so their definitions shadow farther ones.
   for (Namespace* ns = this; ns; ns = ns->mParent)
      for (Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
         installEntry(entry);
   U32 count = 0;
   for (U32 i = 0; i < size; i++)
      if (mHashTable[i])
         count++;
   return count;
}

void Namespace::buildHashTable()
{
   if (mHashSequence == mCacheSequence && mHashTable)
      return;
   if (tableStillHolds())
   {
      mHashSequence = mCacheSequence;
      return;
   }

   for (Namespace* ns = this; ns; ns = ns->mParent)
      ns->mLookedThroughAt = mCacheSequence;
   if (!mEntryList && mParent)
   {
      mParent->buildHashTable();
      mHashTable = mParent->mHashTable;
      mHashSize = mParent->mHashSize;
      mHashSequence = mCacheSequence;
      return;
   }

   // Count the distinct names along the chain: install every entry into a table sized
   // for all of them, then count what landed.
   U32 total = 0;
   for (Namespace* ns = this; ns; ns = ns->mParent)
      for (Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
         total++;
   U32 count = fillHashTable(total * 2 + 1);

   // The final table: about one and a half slots per name, an odd number of them.
   U32 size = count + count / 2 + 1;
   fillHashTable((size & 1) ? size : size + 1);
   mHashSequence = mCacheSequence;
}

Namespace::Entry* Namespace::lookup(StringTableEntry name)
{
   // The table mostly holds already (a call by name looks a function up on every call).
   if (mHashSequence != mCacheSequence || !mHashTable)
      buildHashTable();
   U32 index = internedNameBucket(name, mHashSize);
   while (mHashTable[index])
   {
      if (mHashTable[index]->mFunctionName == name)
         return mHashTable[index];
      index = index + 1 == mHashSize ? 0 : index + 1;
   }
   return nullptr;
}

void Namespace::getEntryList(Vector<Entry*>* list)
{
   buildHashTable();
   for (U32 i = 0; i < mHashSize; i++)
      if (mHashTable[i])
         list->push_back(mHashTable[i]);
   list->sort([](const Entry* a, const Entry* b) { return Platform::stricmp(a->mFunctionName, b->mFunctionName) < 0; });
}

bool Namespace::canTabComplete(const char* prevText, const char* bestMatch, const char* newText, S32 baseLen,
                               bool forward)
{
   if (Platform::strnicmp(newText, prevText, dsize_t(baseLen)) != 0)
      return false;
   if (forward)
   {
      if (Platform::stricmp(newText, prevText) <= 0)
         return false;
      return !bestMatch || Platform::stricmp(newText, bestMatch) < 0;
   }
   // Backwards from the bare prefix starts at the greatest matching name.
   if (Platform::strlen(prevText) == dsize_t(baseLen))
      return !bestMatch || Platform::stricmp(newText, bestMatch) > 0;
   if (Platform::stricmp(newText, prevText) >= 0)
      return false;
   return !bestMatch || Platform::stricmp(newText, bestMatch) > 0;
}

const char* Namespace::tabComplete(const char* prevText, S32 baseLen, bool forward)
{
   buildHashTable();
   const char* bestMatch = nullptr;
   for (U32 i = 0; i < mHashSize; i++)
      if (mHashTable[i] && canTabComplete(prevText, bestMatch, mHashTable[i]->mFunctionName, baseLen, forward))
         bestMatch = mHashTable[i]->mFunctionName;
   return bestMatch;
}

//------------------------------------------------------------------------------
// Parent links

Namespace* Namespace::lowestLayer()
{
   // Package layers of this namespace sit below it with the same name.
   Namespace* walk = this;
   while (walk->mParent && walk->mParent->mName == mName)
      walk = walk->mParent;
   return walk;
}

bool Namespace::classLinkTo(Namespace* parent)
{
   Namespace* walk = lowestLayer();
   if (walk->mParent && walk->mParent != parent)
   {
      Con::errorf("Error: cannot change namespace parent linkage for %s from %s to %s.",
                  Platform::textOrNull(walk->mName), Platform::textOrNull(walk->mParent->mName),
                  Platform::textOrNull(parent ? parent->mName : nullptr));
      return false;
   }
   // A parent that already derives from this namespace would close a loop that every
   // lookup along the chain would walk forever.
   for (Namespace* ancestor = parent; ancestor && !walk->mParent; ancestor = ancestor->mParent)
   {
      if (ancestor == walk)
      {
         Con::errorf("Error: cannot link namespace %s below %s: %s already derives from %s.",
                     Platform::textOrNull(walk->mName), Platform::textOrNull(parent->mName),
                     Platform::textOrNull(parent->mName), Platform::textOrNull(walk->mName));
         return false;
      }
   }
   mRefCountToParent++;
   if (walk->mParent == parent)
      return true;
   walk->mParent = parent;
   walk->noteLinkChanged(nullptr);
   return true;
}

bool Namespace::unlinkClass(Namespace* parent)
{
   Namespace* walk = lowestLayer();
   // Unlinking what was never linked would drive the link count below zero. A namespace
   // without a parent (its link already undone, say by a rename) has nothing to report.
   if (walk->mParent != parent)
   {
      if (!walk->mParent)
         return false;
      Con::errorf("Error, cannot unlink namespace parent linkage for %s for %s.",
                  Platform::textOrNull(walk->mName),
                  Platform::textOrNull(walk->mParent ? walk->mParent->mName : nullptr));
      return false;
   }
   if (--mRefCountToParent <= 0)
   {
      mRefCountToParent = 0;
      walk->mParent = nullptr;
      walk->noteLinkChanged(parent);
   }
   return true;
}

//------------------------------------------------------------------------------
// Packages

void Namespace::swapEntryLists(Namespace* other)
{
   Entry* mine = mEntryList;
   mEntryList = other->mEntryList;
   other->mEntryList = mine;
   for (Entry* walk = mEntryList; walk; walk = walk->mNext)
      walk->mNamespace = this;
   for (Entry* walk = other->mEntryList; walk; walk = walk->mNext)
      walk->mNamespace = other;
}

void Namespace::activatePackage(StringTableEntry name)
{
   if (mNumActivePackages == MaxActivePackages)
   {
      Con::printf("ActivatePackage(%s) failed - Max package limit reached: %d", name, S32(MaxActivePackages));
      return;
   }
   if (!name)
      return;
   for (U32 i = 0; i < mNumActivePackages; i++)
      if (mActivePackages[i] == name)
         return;

   trashCache();
   // The base namespace, which everything refers to, takes the package's functions;
   // the package layer, linked just below it, keeps what the base held before.
   for (Namespace* walk = mNamespaceList; walk; walk = walk->mNext)
   {
      if (walk->mPackage != name)
         continue;
      Namespace* base = find(walk->mName);
      walk->mParent = base->mParent;
      base->mParent = walk;
      walk->swapEntryLists(base);
   }
   mActivePackages[mNumActivePackages++] = name;
}

void Namespace::deactivatePackage(StringTableEntry name)
{
   U32 index = 0;
   while (index < mNumActivePackages && mActivePackages[index] != name)
      index++;
   if (index == mNumActivePackages)
      return;

   trashCache();
   // Layers come off in reverse order: every package activated after this one goes too.
   for (U32 j = mNumActivePackages; j-- > index;)
   {
      for (Namespace* walk = mNamespaceList; walk; walk = walk->mNext)
      {
         if (walk->mPackage != mActivePackages[j])
            continue;
         Namespace* base = find(walk->mName);
         base->mParent = walk->mParent;
         walk->mParent = nullptr;
         walk->swapEntryLists(base);
      }
   }
   mNumActivePackages = index;
}

bool Namespace::isPackage(StringTableEntry name)
{
   for (Namespace* walk = mNamespaceList; walk; walk = walk->mNext)
      if (walk->mPackage == name)
         return true;
   return false;
}

void Namespace::unlinkPackages()
{
   mOldNumActivePackages = mNumActivePackages;
   if (mNumActivePackages)
      deactivatePackage(mActivePackages[0]);
}

void Namespace::relinkPackages()
{
   // The names are still in the array; activating them again refills it in place.
   for (U32 i = 0; i < mOldNumActivePackages; i++)
      activatePackage(mActivePackages[i]);
}
