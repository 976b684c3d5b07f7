#pragma once
// The console's symbol stores: namespaces of functions (with parent links and package
// layers), variable dictionaries (globals and call frames) and the evaluation state
// the interpreter runs on.
#include "console/console.h"
#include "console/consoleArguments.h"
#include "console/core/arrayElementIndex.h"
#include "platform/scriptConversions.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

#include <cstring>

class AbstractClassRep;
class CodeBlock;
class EvalState;
class SimObject;

//------------------------------------------------------------------------------
class Namespace
{
public:
   enum : U32
   {
      /// Most packages active at once.
      MaxActivePackages = 512,
   };

   class Entry
   {
   public:
      enum : S32
      {
         GroupMarker = -3,
         OverloadMarker = -2,
         InvalidFunctionType = -1,
         ScriptFunctionType = 0,
         StringCallbackType,
         IntCallbackType,
         FloatCallbackType,
         VoidCallbackType,
         BoolCallbackType,
      };

      Namespace* mNamespace = nullptr;
      Entry* mNext = nullptr;
      StringTableEntry mFunctionName = nullptr;
      S32 mType = InvalidFunctionType;
      S32 mMinArgs = 0; ///< 0: any (set through setArgumentRange)
      S32 mMaxArgs = 0; ///< 0: any
      const char* mUsage = nullptr;
      StringTableEntry mPackage = nullptr;
      CodeBlock* mCode = nullptr; ///< holds a reference (script functions)
      U32 mFunctionOffset = 0;    ///< 0 for a function declared without a body

      union CallbackUnion
      {
         StringCallback mStringCallbackFunc;
         IntCallback mIntCallbackFunc;
         VoidCallback mVoidCallbackFunc;
         FloatCallback mFloatCallbackFunc;
         BoolCallback mBoolCallbackFunc;
         const char* mGroupName; ///< markers: the group or overloaded function name
      } cb = {nullptr};

      /// Of an engine function that reads its arguments as numbers: the same function
      /// taking them through ConsoleArguments (cb takes them as texts); null otherwise.
      union NumbersCallbackUnion
      {
         IntNumbersCallback mIntNumbersFunc;
         FloatNumbersCallback mFloatNumbersFunc;
         TextNumbersCallback mTextNumbersFunc;
      } numbersCb = {nullptr};

   private:
      /// mMinArgs..mMaxArgs as the lowest count taken and how many more are taken.
      U32 mArgcLow = 0;
      U32 mArgcSpan = ~0u;

   public:

      /// Sets mMinArgs and mMaxArgs.
      void setArgumentRange(S32 minArgs, S32 maxArgs);
      /// Whether a call with argc arguments (the name included) is within mMinArgs..mMaxArgs:
      /// one compare, as every engine call checks it.
      bool takesArgumentCount(S32 argc) const { return U32(argc) - mArgcLow <= mArgcSpan; }

      /// Drops the code reference and forgets the callback.
      void clear();
      /// Runs the function: script code through the interpreter, or the callback after
      /// checking the argument count. Returns the result as text.
      const char* execute(S32 argc, const char** argv, EvalState* state);
   };

   StringTableEntry mName = nullptr;    ///< null for the global namespace
   StringTableEntry mPackage = nullptr; ///< null for a base namespace
   Namespace* mParent = nullptr;
   Namespace* mNext = nullptr;
   AbstractClassRep* mClassRep = nullptr;
   S32 mRefCountToParent = 0; ///< classLinkTo links made from this namespace
   Entry* mEntryList = nullptr; ///< own entries, newest first
   Entry** mHashTable = nullptr;
   U32 mHashSize = 0;
   U32 mHashSequence = 0;
   /// The cache sequence at which a lookup table was last made through this namespace.
   U32 mLookedThroughAt = 0;
   const char* lastUsage = nullptr; ///< usage of the last group marker that had one

   Namespace* getParent() const { return mParent; }
   StringTableEntry getName() const { return mName; }
   StringTableEntry getPackage() const { return mPackage; }

   /// Own entry of the name, reused (code released) or newly made at the list head.
   Entry* createLocalEntry(StringTableEntry name);
   void addFunction(StringTableEntry name, CodeBlock* cb, U32 functionOffset);
   /// Each returns the entry made.
   Entry* addCommand(StringTableEntry name, StringCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
   Entry* addCommand(StringTableEntry name, IntCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
   Entry* addCommand(StringTableEntry name, FloatCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
   Entry* addCommand(StringTableEntry name, VoidCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
   Entry* addCommand(StringTableEntry name, BoolCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
   void markGroup(const char* groupName, const char* usage);
   void addOverload(const char* functionName, const char* usage);

   /// The nearest entry of the name along the parent chain, or null.
   Entry* lookup(StringTableEntry name);
   /// Every visible entry (own and inherited), sorted by name ignoring letter case.
   void getEntryList(Vector<Entry*>* list);
   /// The best completion among the visible names (see canTabComplete).
   const char* tabComplete(const char* prevText, S32 baseLen, bool forward);

   bool classLinkTo(Namespace* parent);
   bool unlinkClass(Namespace* parent);

   /// The namespace of exactly (name, package), created at the list head when absent.
   static Namespace* find(StringTableEntry name, StringTableEntry package = nullptr);
   static Namespace* global() { return mGlobalNamespace; }
   static Namespace* first() { return mNamespaceList; }
   static void init();
   /// Releases the code of every script function.
   static void shutdown();
   /// Invalidates every lookup table after a change of entries or links.
   static void trashCache();
   /// Invalidates the lookup tables after this namespace's parent link changed (from
   /// previousParent when it was removed), when any may depend on it; a link made again
   /// right after its removal brings back the tables of before.
   void noteLinkChanged(Namespace* previousParent);

   static void activatePackage(StringTableEntry name);
   static void deactivatePackage(StringTableEntry name);
   static bool isPackage(StringTableEntry name);
   /// Takes every active package down (remembering them) and brings them back, so a
   /// function definition lands in the layer of its own package.
   static void unlinkPackages();
   static void relinkPackages();
   static U32 getActivePackageCount() { return mNumActivePackages; }
   /// Moves on with every change of entries, links or packages (call sites re-resolve).
   static U32 getCacheSequence() { return mCacheSequence; }
   static StringTableEntry getActivePackage(U32 index) { return mActivePackages[index]; }

   /// Candidate rule of tab completion: does `newText` beat `bestMatch` as the next
   /// completion after `prevText` (first baseLen characters are the typed prefix)?
   static bool canTabComplete(const char* prevText, const char* bestMatch, const char* newText, S32 baseLen,
                              bool forward);

private:
   Namespace* lowestLayer();
   /// Whether the table made at an earlier sequence holds at the current one (only parent
   /// links off this namespace's chain changed since).
   bool tableStillHolds() const;
   void buildHashTable();
   /// Builds a lookup table of `size` slots over the chain; returns the names installed.
   U32 fillHashTable(U32 size);
   void installEntry(Entry* entry);
   void swapEntryLists(Namespace* other);

   static Namespace* mNamespaceList;
   static Namespace* mGlobalNamespace;
   static U32 mCacheSequence;
   static StringTableEntry mActivePackages[MaxActivePackages];
   static U32 mNumActivePackages;
   static U32 mOldNumActivePackages;
};

//------------------------------------------------------------------------------
/// Global variables, or the local variables of one script call frame.
class VariableDictionary
{
public:
   enum : S32
   {
      TypeInternalInt = -3,
      TypeInternalFloat = -2,
      TypeInternalString = -1,
   };

   struct Entry
   {
      // No padding between the fields, so that an entry takes the smallest allocation it
      // can (every array element is one); what a number's load or store touches comes first.
      StringTableEntry name;
      Entry* nextEntry = nullptr;
      S32 type = TypeInternalString;
      S32 ival = 0; ///< not kept while the type is TypeInternalFloat: read from fval
      F32 fval = 0.0f;
      U32 bufferLen = 0;
      U32 textLength = 0; ///< of sval's text, while the type is TypeInternalString
      /// The text is the "%d" form of ival (stored as a known whole number): it loads as
      /// that number, with no copy of the text and no parsing where it is stored next.
      bool wholeNumberText = false;
      char* sval; ///< heap buffer, or the shared empty text
      void* dataPtr = nullptr; ///< the bound engine variable (type >= 0)
      /// The object the text names, while Sim::objectTablesEpoch() equals objectEpoch
      /// (0: not known); every store of text forgets it. For a whole number held, the
      /// object last found for an id, which the id is compared with.
      SimObject* object = nullptr;
      U64 objectEpoch = 0;

      explicit Entry(StringTableEntry in_name);
      ~Entry();
      Entry(const Entry&) = delete;
      Entry& operator=(const Entry&) = delete;

      // Numbers of script variables are read and stored inline: the interpreter's hot path.
      [[gnu::always_inline]] S32 getIntValue() const
      {
         if (type == TypeInternalFloat)
            return scriptFloatToS32(fval);
         return type < 0 ? ival : boundIntValue();
      }
      [[gnu::always_inline]] F32 getFloatValue() const { return type < 0 ? fval : boundFloatValue(); }
      const char* getStringValue() const;
      /// The text and its length (known without measuring for script text).
      const char* getStringValue(U32& length) const
      {
         if (type != TypeInternalString)
         {
            const char* text = getStringValue();
            length = U32(Platform::strlen(text));
            return text;
         }
         length = textLength;
         return sval;
      }
      [[gnu::always_inline]] void setIntValue(S32 val)
      {
         if (type >= 0)
            return setBoundInt(val);
         ival = val;
         fval = F32(val);
         if (bufferLen)
            releaseString();
         type = TypeInternalInt;
      }
      [[gnu::always_inline]] void setFloatValue(F32 val)
      {
         if (type >= 0)
            return setBoundFloat(val);
         fval = val;
         if (bufferLen)
            releaseString();
         type = TypeInternalFloat;
      }
      void setStringValue(const char* value);
      /// The same for a text whose length is known.
      void setStringValue(const char* value, U32 length);
      /// The same for the text of a whole number the caller already knows (no parsing).
      void setNumberText(const char* value, U32 length, S32 number);
      /// Joins text to a script variable's text (the type is TypeInternalString) in its own
      /// buffer; the variable then reads as its whole new text, as after setStringValue.
      void appendText(const char* value, U32 length);
      /// The text of another script variable, with the number and the object it names.
      /// Inline into a buffer that holds it: a method's %this takes its object's name so on
      /// every call.
      [[gnu::always_inline]] void setTextOf(const Entry& source)
      {
         const U32 length = source.textLength;
         if (type >= 0 || source.type != TypeInternalString || length >= bufferLen || &source == this)
            return storeTextOf(source);
         Platform::copyShort(sval, source.sval, length);
         sval[length] = 0;
         textLength = length;
         type = TypeInternalString;
         wholeNumberText = source.wholeNumberText;
         fval = source.fval;
         ival = source.ival;
         object = source.object;
         objectEpoch = source.objectEpoch;
      }
      /// Makes the entry a fresh, undefined variable of another name; a small text buffer
      /// is kept for the next value (inline: every call makes its locals this way).
      void reuse(StringTableEntry newName)
      {
         if (bufferLen > KeptBufferSize)
            releaseString();
         if (bufferLen)
            sval[0] = 0;
         rename(newName);
         objectEpoch = 0;
         type = TypeInternalString;
         ival = 0;
         fval = 0.0f;
      }
      /// reuse() and setIntValue() in one: a fresh variable of another name holding a whole
      /// number (a number keeps no text buffer). The object found for the id the entry held
      /// before is kept, to be compared with the new id: a parameter handed the same object
      /// on every call (each local gets its entry of the call before) finds it unsearched.
      void reuseHolding(StringTableEntry newName, S32 value)
      {
         if (bufferLen)
            releaseString();
         rename(newName);
         type = TypeInternalInt;
         ival = value;
         fval = F32(value);
      }

   private:
      /// Largest text buffer a recycled entry keeps.
      static constexpr U32 KeptBufferSize = 64;
      /// What reuse and reuseHolding both forget: the entry becomes another variable.
      void rename(StringTableEntry newName)
      {
         textLength = 0;
         name = newName;
         nextEntry = nullptr;
         wholeNumberText = false;
         dataPtr = nullptr;
      }
      /// setTextOf where the text needs a new buffer or a conversion.
      void storeTextOf(const Entry& source);
      S32 boundIntValue() const;
      F32 boundFloatValue() const;
      void setBoundInt(S32 val);
      void setBoundFloat(F32 val);
      /// Keeps the text as the value, with the number it reads as.
      void storeText(const char* value, U32 length, F64 number);
      /// storeText's copy where the text needs a new buffer (none yet, or too small).
      [[gnu::noinline]] void storeTextInNewBuffer(const char* value, U32 length);
      /// setStringValue of a bound engine variable.
      [[gnu::noinline]] void setBoundText(const char* value);
      /// storeText of a text whose number is read by parsing it.
      [[gnu::noinline]] void storeParsedText(const char* value, U32 length);
      /// Frees the text buffer (bufferLen is 0 exactly when there is none).
      void releaseString();
   };

   /// Array elements with whole-number indexes of 0 and above, by base (a name ending in
   /// other than a digit) and index: the entry of each, or the number it holds without
   /// one. An element that only ever held numbers gets an entry (the same variable, named
   /// by base and index's text) once something needs one.
   struct Element
   {
      enum : U8
      {
         NoNumber,
         IntNumber,
         FloatNumber,
         /// The text of a whole number, stored as text (setNumberText): exported as text.
         WholeNumberText,
      };
      Entry* entry; ///< null where there is none
      union
      {
         S32 i;
         F32 f;
      } number;
      U8 kind; ///< of the number

      bool holdsNumber() const { return kind != NoNumber; }
      /// The number's value as an entry holding it reads it.
      S32 intValue() const { return kind == FloatNumber ? scriptFloatToS32(number.f) : number.i; }
      F32 floatValue() const { return kind == FloatNumber ? number.f : F32(number.i); }
      void setInt(S32 value)
      {
         kind = IntNumber;
         number.i = value;
      }
      void setFloat(F32 value)
      {
         kind = FloatNumber;
         number.f = value;
      }
      void setWholeNumberText(S32 value)
      {
         kind = WholeNumberText;
         number.i = value;
      }
      void setEntry(Entry* held)
      {
         entry = held;
         kind = NoNumber;
      }
   };
   struct ElementPage
   {
      Element elements[ArrayElementPageSize];
   };
   using Elements = ArrayElementIndex<ElementPage>;

   struct HashTableData
   {
      VariableDictionary* owner;
      S32 size;
      S32 count; ///< entries in the buckets
      Entry** data;
      /// Locals the owner made for its slots, linked through nextEntry and not yet in the
      /// buckets: a call that never names a variable at run time hashes nothing. Oldest
      /// first; unhashedEnd is the link the next one goes into.
      Entry* unhashed;
      Entry** unhashedEnd;
      /// Every entry named as an array element, and the elements held as numbers.
      Elements elements;
      /// Whether any element was held as a number since the elements were last cleared.
      bool elementNumbers;
   };

   /// A dictionary with its own table, or sharing `ref`'s table.
   explicit VariableDictionary(EvalState* state, HashTableData* ref = nullptr);
   ~VariableDictionary();
   VariableDictionary(const VariableDictionary&) = delete;
   VariableDictionary& operator=(const VariableDictionary&) = delete;

   Entry* lookup(StringTableEntry name);
   /// The entry named by text (length characters, hash its StringTableClass::textHash),
   /// found without interning the text: a name built at run time is interned only when its
   /// variable is made. Null where no entry has the name, an element held only as a number
   /// included (lookup makes its entry).
   Entry* lookupText(const char* text, U32 length, U32 hash);
   /// Moves on whenever an entry joins or leaves the buckets of any dictionary, or a
   /// dictionary goes: an entry found (or missed) by name stays the answer until then.
   static U64 membershipSerial() { return sMembershipSerial; }
   /// The entry, added when absent.
   Entry* add(StringTableEntry name);
   /// The same for a local the running code keeps in a slot that is still empty: in a frame
   /// whose every variable sits in a slot, the variable cannot exist yet and is made
   /// without looking it up (it is hashed once something looks for a name).
   Entry* addLocal(StringTableEntry name) { return onlySlotsHoldEntries() ? addFreshLocal(name) : add(name); }
   /// addLocal for a frame known to hold only slot locals: a call's parameters bound into
   /// the frame just pushed for it, each in the slot of its own number.
   Entry* addFreshLocal(StringTableEntry name)
   {
      Entry* entry = mSpareLocals;
      if (entry)
      {
         mSpareLocals = entry->nextEntry;
         entry->reuse(name);
      }
      else
         entry = makeEntry(name);
      *hashTable->unhashedEnd = entry;
      hashTable->unhashedEnd = &entry->nextEntry;
      return entry;
   }
   /// The same for such a parameter taking a whole number: made holding it at once.
   Entry* addFreshLocal(StringTableEntry name, S32 value)
   {
      Entry* entry = mSpareLocals;
      if (entry)
      {
         mSpareLocals = entry->nextEntry;
         entry->reuseHolding(name, value);
      }
      else
      {
         entry = makeEntry(name);
         entry->setIntValue(value);
      }
      *hashTable->unhashedEnd = entry;
      hashTable->unhashedEnd = &entry->nextEntry;
      return entry;
   }
   /// The same as lookup, for such a local.
   Entry* lookupLocal(StringTableEntry name) { return onlySlotsHoldEntries() ? nullptr : lookup(name); }
   /// The array element base[index] (index 0 or above, base ending in other than a digit)
   /// as its page holds it: its entry or the number it holds, or null when it does not
   /// exist; `memory` as for Elements::find.
   Element* findElement(StringTableEntry base, S32 index, Elements::PageMemory& memory)
   {
      if (hashTable->unhashed)
         hashUnhashed();
      ElementPage* page = hashTable->elements.find(base, index, memory);
      Element* element = page ? &page->elements[Elements::slotOf(index)] : nullptr;
      return element && (element->entry || element->holdsNumber()) ? element : nullptr;
   }
   /// The place of base[index] (index and base as for findElement) in the page `memory`
   /// holds, where it is that element's page still; null otherwise, and while slot locals
   /// wait to join the index (findElement then looks). The element may not exist.
   Element* rememberedElement(StringTableEntry base, S32 index, const Elements::PageMemory& memory) const
   {
      ElementPage* page = hashTable->unhashed ? nullptr : hashTable->elements.remembered(base, index, memory);
      return page ? &page->elements[Elements::slotOf(index)] : nullptr;
   }
   /// The interned name of base[index].
   static StringTableEntry elementName(StringTableEntry base, S32 index);
   /// The entry of such an element, made when missing (from the number it holds, if any).
   Entry* addElement(StringTableEntry base, S32 index);
   /// Such an element that has no entry, its page made when missing, for the number the
   /// caller stores in it.
   Element& elementForNumber(StringTableEntry base, S32 index)
   {
      hashTable->elementNumbers = true;
      return hashTable->elements.pageOf(base, index).elements[Elements::slotOf(index)];
   }
   void remove(Entry* entry);
   /// Deletes every entry (the cost is that of the entries, not of the table); the table
   /// goes back to its first size. Inline for a call frame whose variables all sat in
   /// slots: its entries are set aside whole for the frame's next call, in the order they
   /// were made, so that each local of the next call gets the entry the same local had,
   /// with a buffer that fits its kind of value.
   void reset()
   {
      if (hashTable->count != 0 || mSpareLocals || hashTable->elementNumbers)
         return resetEntries();
      // Nothing was hashed since the table last went back to its first size.
      mSpareLocals = takeUnhashed();
   }

   /// Text of the variable; "" when undefined (with the warning when
   /// $Con::warnUndefinedVariables is set). `valid` tells whether it exists.
   const char* getVariable(StringTableEntry name, bool* valid = nullptr);
   void setVariable(StringTableEntry name, const char* value);
   /// Binds the variable (name gets "$" when missing) to an engine value of a type.
   bool addVariable(const char* name, S32 type, void* dataPtr);
   const char* tabComplete(const char* prevText, S32 baseLen, bool forward);
   /// Writes the variables whose names ("$" included) match the wildcard pattern as script
   /// lines, sorted by name ignoring case: to the file (CR LF line ends; appended when
   /// asked) or, without a file name, to the console. Nothing matched: no file is made.
   void exportVariables(const char* varString, const char* fileName, bool append);
   /// Deletes every variable whose name ("$" included) matches the wildcard pattern.
   void deleteVariables(const char* varString);

   HashTableData* hashTable;
   EvalState* exprState;
   StringTableEntry scopeName = nullptr;
   Namespace* scopeNamespace = nullptr;
   CodeBlock* code = nullptr; ///< set by the interpreter while the frame runs
   U32 ip = 0;                ///< code position, for the debugger

   /// The entries of the running code's local slots, null until first selected. Valid as
   /// long as the entries are: a call frame loses entries only when it is reset.
   Entry** slots = nullptr;
   /// Empty slots for code that numbers `count` locals (inline: every call makes them).
   Entry** prepareSlots(U32 count)
   {
      if (count >= mSlotCapacity) // a frame without slots has no capacity
         growSlots(count);
      if (count > U32(MinSlotCapacity))
         std::memset(slots, 0, count * sizeof(Entry*));
      else // the usual few locals: a fixed number of stores, no call
         for (U32 i = 0; i < U32(MinSlotCapacity); i++)
            slots[i] = nullptr;
      return slots;
   }

private:
   enum : S32
   {
      InitialSize = 15,
      /// Slots every frame has room for.
      MinSlotCapacity = 8,
   };
   static inline U64 sMembershipSerial = 0;
   U32 mSlotCapacity = 0;
   /// Slot locals of an earlier call through this frame, linked through nextEntry: the
   /// next call's locals are made from them without the shared entry pool.
   Entry* mSpareLocals = nullptr;
   void growSlots(U32 count);
   /// An entry for a new variable: from the shared pool, else allocated.
   static Entry* makeEntry(StringTableEntry name);
   /// reset() for a frame with hashed entries or spare locals left.
   void resetEntries();
   /// The unhashed slot locals, leaving none.
   Entry* takeUnhashed()
   {
      Entry* list = hashTable->unhashed;
      hashTable->unhashed = nullptr;
      hashTable->unhashedEnd = &hashTable->unhashed;
      return list;
   }
   /// True when every variable of the table is one of this frame's slot locals.
   bool onlySlotsHoldEntries() const
   {
      return hashTable->owner == this && hashTable->count == 0 && !hashTable->elementNumbers;
   }
   /// Puts the slot locals not yet hashed into the buckets.
   void hashUnhashed();
   /// lookupText where slot locals wait to join the buckets: they join first.
   [[gnu::noinline]] Entry* lookupTextHashing(const char* text, U32 length, U32 hash);
   /// lookupText's search from `walk` on, names compared by their bytes, then ignoring case.
   [[gnu::noinline]] Entry* lookupTextFrom(Entry* walk, const char* text, U32 length, U32 hash);
   /// Puts an entry into its bucket, growing the table as the entries grow; one named as
   /// an array element goes into the element index too.
   void insertHashed(Entry* entry);
   /// The element the name names, its page made when missing if `make`; null when the name
   /// names no array element (or, not making, one without a page).
   Element* elementNamed(StringTableEntry name, bool make);
   /// The entry of an element held as a number, by the element's name, made now; null
   /// when the name names no such element.
   Entry* entryOfElementNumber(StringTableEntry name);
   /// Makes the entry of the element (of that name) held as a number.
   Entry* makeElementEntry(StringTableEntry name, Element& element);
   /// Makes the entries of every element held as a number (for a walk over the entries).
   void makeElementEntries();
   void collectMatching(const char* pattern, Vector<Entry*>& out);
};

//------------------------------------------------------------------------------
/// What the interpreter runs on: the this-object, the global variables and the stack of
/// call frames.
class EvalState
{
public:
   SimObject* thisObject = nullptr;
   VariableDictionary::Entry* currentVariable = nullptr;
   bool traceOn = false;
   VariableDictionary globalVars;
   Vector<VariableDictionary*> stack; ///< innermost last

   EvalState();
   ~EvalState();
   EvalState(const EvalState&) = delete;
   EvalState& operator=(const EvalState&) = delete;

   /// Inline: every script call pushes one, mostly taken from the pool.
   void pushFrame(StringTableEntry frameName, Namespace* ns)
   {
      VariableDictionary* frame = mPooledFrames ? mFramePool[--mPooledFrames] : newFrame();
      frame->scopeName = frameName;
      frame->scopeNamespace = ns;
      stack.push_back(frame);
   }
   /// A frame sharing the variables of frame `stackIndex`.
   void pushFrameRef(S32 stackIndex);
   /// Inline, as pushFrame; an emptied frame goes back to the pool.
   void popFrame()
   {
      VariableDictionary* frame = stack.last();
      stack.pop_back();
      if (frame->hashTable->owner != frame || mPooledFrames == FramePoolSize)
      {
         delete frame;
         return;
      }
      frame->reset();
      frame->code = nullptr;
      frame->ip = 0;
      mFramePool[mPooledFrames++] = frame;
   }

private:
   enum : U32
   {
      /// Popped call frames kept for the next calls.
      FramePoolSize = 256,
   };
   /// Popped call frames, emptied and kept so that a call allocates nothing; the last
   /// popped is taken first. A plain array: every call takes one and gives it back.
   VariableDictionary* mFramePool[FramePoolSize];
   U32 mPooledFrames = 0;
   VariableDictionary* newFrame();
};

/// A variable name with its "$" (global) or "%" (local) prefix added when missing, interned.
StringTableEntry internVariableName(const char* name, char prefix);

extern EvalState gEvalState;
/// Bound to $Con::warnUndefinedVariables: reading an undefined variable warns.
extern bool gWarnUndefinedScriptVariables;
/// Bound to $Con::logBufferEnabled: messages are kept in the in-memory log.
extern bool gConsoleLogBufferEnabled;
/// Bound to $Con::File and $Con::Root: file name and mod root of the running code, kept
/// by the interpreter (null when none).
extern const char* gCurrentScriptFile;
extern const char* gCurrentScriptRoot;

//------------------------------------------------------------------------------
namespace Con
{
/// The system clipboard, provided by the platform layer.
struct ClipboardHooks
{
   const char* (*getClipboard)() = nullptr;
   bool (*setClipboard)(const char* text) = nullptr;
};

extern ClipboardHooks clipboardHooks;

/// Log file steps of start-up and shutdown.
void startNewLogFile();
void closeLogFile();
} // namespace Con
