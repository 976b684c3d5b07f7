#pragma once
// NetStringTable: the texts that script and the network refer to by a small number.
// Each text is interned once and counted twice, references held by the network layer
// and references held by script; its id lives while either count is above zero and is
// reused first once both are gone, and its text freed with it (a peer that sends ever new
// texts does not make the table grow without bound). In script a tagged string is the marker byte
// followed by the id in decimal; over a connection the id travels as an index of the
// connection's string map (connectionStringMap.h).
#include "platform/types.h"

#include <memory>
#include <vector>

class NetStringTable
{
public:
   /// The first byte of a tagged string.
   static constexpr char TagMarker = '\x01';
   /// What an expansion shows for an id without text.
   static constexpr const char* MissingText = "<NULL>";

   NetStringTable();
   NetStringTable(const NetStringTable&) = delete;
   NetStringTable& operator=(const NetStringTable&) = delete;

   /// Makes the global table and lets the interpreter's tagged literals use it.
   static void create();
   /// Points the tagged literals back where they were and destroys the global table.
   static void destroy();
   /// addString on the global table.
   static U32 addGlobalString(const char* text);

   /// The id of the text (compared exactly), with one more network reference.
   U32 addString(const char* text);
   /// One more reference of that kind to a live id; an id without text is left alone.
   void incStringRef(U32 id);
   void incStringRefScript(U32 id);
   /// One reference fewer of that kind. Releasing a script reference that does not exist
   /// prints an error when network references remain, and changes nothing.
   void removeString(U32 id, bool script = false);
   /// The text of the id, or null when the id is unknown; valid while the id lives.
   const char* lookupString(U32 id) const;

   /// Writes into buffer the marker, the id, a space and the id's text with %1..%9
   /// replaced by arguments 0..8 (a tagged argument gives its text after the first
   /// space); "<NULL>" for an id without text. Cut at size - 1 characters.
   void expandString(U32 id, char* buffer, U32 size, U32 argc, const char* const* argv) const;

   /// The id of a tagged string: the number after its first character, whatever that
   /// is; 0 (no id) when there is none or it is negative.
   static U32 idAfterFirstCharacter(const char* text);

private:
   struct Entry
   {
      std::unique_ptr<char[]> text;
      U32 netRefs = 0;
      U32 scriptRefs = 0;
      /// The next id of its hash chain while used, of the free chain while free; 0 ends both.
      U32 next = 0;
   };

   bool isLive(U32 id) const;
   U32& bucketOf(const char* text);
   /// Chains entries [from, end) of the array into the free chain, in order.
   void chainFree(U32 from);
   void release(U32 id);

   static constexpr U32 InitialEntryCount = 16;
   static constexpr U32 BucketCount = 2128;

   std::vector<Entry> mEntries;
   U32 mFirstFree = 1;
   std::vector<U32> mBuckets;
};

/// The table of the running program; null before NetStringTable::create.
extern NetStringTable* gNetStringTable;
