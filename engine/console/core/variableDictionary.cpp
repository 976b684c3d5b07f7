// Variable dictionaries (global variables and call frames) and the evaluation state.
#include "console/core/consoleInternal.h"
#include "console/consoleTypes.h"
#include "console/objects/simScriptText.h"
#include "console/script/textEquality.h"
#include "platform/scriptConversions.h"
#include "core/fileStream.h"
#include "core/findMatch.h"
#include "core/resManager.h"

#include <cstring>
#include <string>

EvalState gEvalState;
bool gWarnUndefinedScriptVariables = false;

namespace
{
/// The text of every variable without a buffer of its own; never written or freed.
char gEmptyString[1] = {0};

enum : U32
{
   /// Deleted entries kept for new variables: call frames add and drop their parameters
   /// and locals on every call.
   EntryPoolSize = 4096,
};

VariableDictionary::Entry* gEntryPool = nullptr; ///< linked through nextEntry
U32 gEntryPoolCount = 0;

/// Whether a text starts with a letter (a word, a name): it reads as the number 0 without
/// being parsed.
bool startsWithLetter(const char* text)
{
   const U8 folded = U8(text[0]) | 0x20;
   return folded >= 'a' && folded <= 'z';
}

/// The number a stored text reads as (scriptAtof).
F64 numberOfText(const char* text)
{
   return startsWithLetter(text) ? 0.0 : scriptAtof(text);
}

/// The bucket of a name's hash (StringTableClass::textHash) in a table of bucketCount
/// buckets: by the text, not the interned address, so that a name built at run time finds
/// its variable without being interned (lookupText).
U32 bucketOfHash(U32 hash, U32 bucketCount)
{
   return U32((U64(hash * 0x9E3779B1u) * bucketCount) >> 32);
}

U32 bucketOf(StringTableEntry name, U32 bucketCount)
{
   return bucketOfHash(StringTableClass::hashOf(name), bucketCount);
}

void dropEntry(VariableDictionary::Entry* entry)
{
   if (gEntryPoolCount >= EntryPoolSize)
   {
      delete entry;
      return;
   }
   entry->nextEntry = gEntryPool;
   gEntryPool = entry;
   gEntryPoolCount++;
}

/// Where a variable's name splits into an array element's base and whole-number index: the
/// index is the digits the name ends with, when they are the text the index is written as
/// (no leading zero, within S32) and something comes before them.
bool splitElementName(const char* name, U32* baseLength, S32* index)
{
   const U32 length = U32(Platform::strlen(name));
   U32 start = length;
   while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
      start--;
   const U32 digits = length - start;
   if (digits == 0 || start == 0 || digits > 10 || (digits > 1 && name[start] == '0'))
      return false;
   S64 value = 0;
   for (U32 i = start; i < length; i++)
      value = value * 10 + (name[i] - '0');
   if (value > S64(S32_MAX))
      return false;
   *baseLength = start;
   *index = S32(value);
   return true;
}

}

StringTableEntry internVariableName(const char* name, char prefix)
{
   if (name[0] == prefix)
      return StringTable->insert(name);
   Vector<char> text;
   text.push_back(prefix);
   for (const char* c = name; *c; c++)
      text.push_back(*c);
   text.push_back(0);
   return StringTable->insert(text.address());
}

//------------------------------------------------------------------------------
// Entries

VariableDictionary::Entry::Entry(StringTableEntry in_name) : name(in_name), sval(gEmptyString) {}

VariableDictionary::Entry::~Entry()
{
   releaseString();
}

void VariableDictionary::Entry::releaseString()
{
   if (sval != gEmptyString)
      Platform::free(sval);
   sval = gEmptyString;
   bufferLen = 0;
   textLength = 0;
}

S32 VariableDictionary::Entry::boundIntValue() const
{
   return scriptAtoi(Con::getData(type, dataPtr, 0));
}

F32 VariableDictionary::Entry::boundFloatValue() const
{
   return F32(scriptAtof(Con::getData(type, dataPtr, 0)));
}

const char* VariableDictionary::Entry::getStringValue() const
{
   switch (type)
   {
   case TypeInternalInt:
      return Con::getData(TypeS32, const_cast<S32*>(&ival), 0);
   case TypeInternalFloat:
      return Con::getData(TypeF32, const_cast<F32*>(&fval), 0);
   case TypeInternalString:
      return sval;
   default:
      return Con::getData(type, dataPtr, 0);
   }
}

void VariableDictionary::Entry::setBoundInt(S32 val)
{
   char text[32];
   Platform::sprintf(text, sizeof(text), "%d", val);
   setStringValue(text);
}

void VariableDictionary::Entry::setBoundFloat(F32 val)
{
   char text[32];
   scriptFormatFloat(text, sizeof(text), val);
   setStringValue(text);
}

void VariableDictionary::Entry::setStringValue(const char* value)
{
   if (!value)
      value = "";
   setStringValue(value, U32(std::strlen(value)));
}

void VariableDictionary::Entry::setStringValue(const char* value, U32 length)
{
   // A word stored into a script variable, what most stored texts are, is stored without a
   // call; every other store ends in one (so the common one needs no stack frame).
   if (type >= 0)
      setBoundText(value);
   else if (startsWithLetter(value))
      storeText(value, length, 0.0);
   else
      storeParsedText(value, length);
}

void VariableDictionary::Entry::setBoundText(const char* value)
{
   Con::setData(type, dataPtr, 0, 1, &value);
}

void VariableDictionary::Entry::storeParsedText(const char* value, U32 length)
{
   storeText(value, length, scriptAtof(value));
}

void VariableDictionary::Entry::setNumberText(const char* value, U32 length, S32 number)
{
   if (type >= 0)
      Con::setData(type, dataPtr, 0, 1, &value);
   else
   {
      storeText(value, length, F64(number));
      wholeNumberText = true;
   }
}

void VariableDictionary::Entry::storeTextOf(const Entry& source)
{
   if (type >= 0 || source.type != TypeInternalString)
      return setStringValue(source.getStringValue());
   storeText(source.sval, source.textLength, 0.0);
   // The same text reads as the same number and names the same object.
   fval = source.fval;
   ival = source.ival;
   wholeNumberText = source.wholeNumberText;
   object = source.object;
   objectEpoch = source.objectEpoch;
}

void VariableDictionary::Entry::appendText(const char* value, U32 length)
{
   AssertFatal(type == TypeInternalString, "appendText: not a script text");
   const U32 joined = textLength + length;
   if (sval == gEmptyString || bufferLen <= joined)
   {
      U32 newLen = (joined + 16) & ~15u;
      if (newLen < bufferLen * 2)
         newLen = bufferLen * 2;
      char* fresh = static_cast<char*>(Platform::malloc(newLen));
      Platform::memcpy(fresh, sval, textLength);
      const U32 kept = textLength;
      releaseString();
      sval = fresh;
      bufferLen = newLen;
      textLength = kept;
   }
   Platform::memcpy(sval + textLength, value, length);
   sval[joined] = 0;
   textLength = joined;
   wholeNumberText = false;
   const F64 number = numberOfText(sval);
   fval = F32(number);
   ival = scriptFloatToS32(number);
   objectEpoch = 0;
}

void VariableDictionary::Entry::storeText(const char* value, U32 length, F64 number)
{
   fval = F32(number);
   ival = scriptFloatToS32(number);
   type = TypeInternalString;
   wholeNumberText = false;
   objectEpoch = 0;

   // The value may lie inside our own buffer ($a = $a): move with care. Most texts are
   // short ones stored over a buffer that holds them, which needs no call.
   if (sval == gEmptyString || bufferLen < ((length + 16) & ~15u))
      return storeTextInNewBuffer(value, length);
   textLength = length;
   if (length < Platform::ShortCopy)
      Platform::copyShort(sval, value, length + 1);
   else
      Platform::memmove(sval, value, length + 1);
}

void VariableDictionary::Entry::storeTextInNewBuffer(const char* value, U32 length)
{
   // A growing text (built up in a loop) grows its buffer by doubling, not per store.
   U32 newLen = (length + 16) & ~15u;
   if (newLen < bufferLen * 2)
      newLen = bufferLen * 2;
   char* fresh = static_cast<char*>(Platform::malloc(newLen));
   Platform::memcpy(fresh, value, length + 1);
   releaseString();
   sval = fresh;
   bufferLen = newLen;
   textLength = length;
}

//------------------------------------------------------------------------------
// Dictionary

VariableDictionary::VariableDictionary(EvalState* state, HashTableData* ref) : exprState(state)
{
   if (ref)
   {
      hashTable = ref;
      return;
   }
   hashTable = new HashTableData;
   hashTable->owner = this;
   hashTable->size = InitialSize;
   hashTable->count = 0;
   hashTable->data = new Entry*[InitialSize]();
   hashTable->unhashed = nullptr;
   hashTable->unhashedEnd = &hashTable->unhashed;
   hashTable->elementNumbers = false;
}

VariableDictionary::~VariableDictionary()
{
   sMembershipSerial++;
   delete[] slots;
   if (hashTable->owner == this)
   {
      reset();
      delete[] hashTable->data;
      delete hashTable;
   }
   while (Entry* spare = mSpareLocals)
   {
      mSpareLocals = spare->nextEntry;
      delete spare;
   }
}

VariableDictionary::Entry* VariableDictionary::makeEntry(StringTableEntry name)
{
   if (!gEntryPool)
      return new Entry(name);
   Entry* entry = gEntryPool;
   gEntryPool = entry->nextEntry;
   gEntryPoolCount--;
   entry->reuse(name);
   return entry;
}

void VariableDictionary::resetEntries()
{
   // The unhashed slot locals go before the spares left over (a call with fewer locals
   // than the frame's last one): functions of different sizes taking turns in one pooled
   // frame then make and drop no entries.
   if (hashTable->unhashed)
   {
      *hashTable->unhashedEnd = mSpareLocals;
      mSpareLocals = takeUnhashed();
   }
   if (hashTable->count == 0 && !hashTable->elementNumbers)
      return;
   sMembershipSerial++;
   hashTable->elements.clear();
   hashTable->elementNumbers = false;
   // Stops once every entry is gone: a call frame's table is mostly empty buckets.
   for (S32 i = 0; i < hashTable->size && hashTable->count > 0; i++)
   {
      Entry* walk = hashTable->data[i];
      while (walk)
      {
         Entry* next = walk->nextEntry;
         hashTable->count--;
         dropEntry(walk);
         walk = next;
      }
      hashTable->data[i] = nullptr;
   }
   // The larger bucket array stays; only its first part is used again.
   hashTable->size = InitialSize;
   hashTable->count = 0;
}

VariableDictionary::Entry* VariableDictionary::lookup(StringTableEntry name)
{
   if (hashTable->unhashed)
      hashUnhashed();
   for (Entry* walk = hashTable->data[bucketOf(name, U32(hashTable->size))]; walk; walk = walk->nextEntry)
      if (walk->name == name)
         return walk;
   return hashTable->elementNumbers ? entryOfElementNumber(name) : nullptr;
}

VariableDictionary::Entry* VariableDictionary::lookupText(const char* text, U32 length, U32 hash)
{
   // Whatever needs a call ends in it, so that the common search needs no stack frame
   // (sameBytes compares up to 16 bytes inline).
   if (hashTable->unhashed)
      return lookupTextHashing(text, length, hash);
   for (Entry* walk = hashTable->data[bucketOfHash(hash, U32(hashTable->size))]; walk; walk = walk->nextEntry)
      if (StringTableClass::hashOf(walk->name) == hash && StringTableClass::lengthOf(walk->name) == length)
         return length <= 16 && sameBytes(walk->name, text, length) ? walk : lookupTextFrom(walk, text, length, hash);
   return nullptr;
}

VariableDictionary::Entry* VariableDictionary::lookupTextHashing(const char* text, U32 length, U32 hash)
{
   hashUnhashed();
   return lookupText(text, length, hash);
}

VariableDictionary::Entry* VariableDictionary::lookupTextFrom(Entry* walk, const char* text, U32 length, U32 hash)
{
   for (; walk; walk = walk->nextEntry)
      if (StringTableClass::hashOf(walk->name) == hash && StringTableClass::lengthOf(walk->name) == length &&
          (sameBytes(walk->name, text, length) || Platform::strnicmp(walk->name, text, length) == 0))
         return walk;
   return nullptr;
}

VariableDictionary::Element* VariableDictionary::elementNamed(StringTableEntry name, bool make)
{
   U32 baseLength;
   S32 index;
   if (!splitElementName(name, &baseLength, &index))
      return nullptr;
   ElementPage* page = nullptr;
   if (make)
      page = &hashTable->elements.pageOf(StringTable->insertn(name, S32(baseLength)), index);
   else if (const StringTableEntry base = StringTable->lookupn(name, S32(baseLength)))
   {
      Elements::PageMemory memory;
      page = hashTable->elements.find(base, index, memory);
   }
   return page ? &page->elements[Elements::slotOf(index)] : nullptr;
}

VariableDictionary::Entry* VariableDictionary::entryOfElementNumber(StringTableEntry name)
{
   Element* element = elementNamed(name, false);
   return element && element->holdsNumber() ? makeElementEntry(name, *element) : nullptr;
}

VariableDictionary::Entry* VariableDictionary::makeElementEntry(StringTableEntry name, Element& element)
{
   Entry* entry = makeEntry(name);
   if (element.kind == Element::FloatNumber)
      entry->setFloatValue(element.number.f);
   else if (element.kind == Element::IntNumber)
      entry->setIntValue(element.number.i);
   else
   {
      char text[16];
      entry->setNumberText(text, scriptFormatS32(text, element.number.i), element.number.i);
   }
   insertHashed(entry); // takes the number's place in the page
   return entry;
}

StringTableEntry VariableDictionary::elementName(StringTableEntry base, S32 index)
{
   std::string name(base);
   char digits[16];
   name.append(digits, scriptFormatS32(digits, index));
   return StringTable->insertn(name.c_str(), S32(name.size()));
}

VariableDictionary::Entry* VariableDictionary::addElement(StringTableEntry base, S32 index)
{
   return add(elementName(base, index));
}

void VariableDictionary::makeElementEntries()
{
   if (!hashTable->elementNumbers)
      return;
   hashTable->elements.forEachPage([this](StringTableEntry base, S32 first, ElementPage& page) {
      for (U32 at = 0; at < U32(ArrayElementPageSize); at++)
         if (page.elements[at].holdsNumber())
            makeElementEntry(elementName(base, first + S32(at)), page.elements[at]);
   });
   hashTable->elementNumbers = false;
}

VariableDictionary::Entry* VariableDictionary::add(StringTableEntry name)
{
   if (Entry* existing = lookup(name))
      return existing;
   Entry* entry = makeEntry(name);
   insertHashed(entry);
   return entry;
}

void VariableDictionary::hashUnhashed()
{
   Entry* walk = takeUnhashed();
   while (walk)
   {
      Entry* next = walk->nextEntry;
      insertHashed(walk);
      walk = next;
   }
}

void VariableDictionary::insertHashed(Entry* entry)
{
   sMembershipSerial++;
   hashTable->count++;
   if (hashTable->count > hashTable->size * 2)
   {
      S32 newSize = hashTable->size * 4 - 1;
      Entry** buckets = new Entry*[newSize]();
      for (S32 i = 0; i < hashTable->size; i++)
      {
         Entry* walk = hashTable->data[i];
         while (walk)
         {
            Entry* next = walk->nextEntry;
            U32 index = bucketOf(walk->name, U32(newSize));
            walk->nextEntry = buckets[index];
            buckets[index] = walk;
            walk = next;
         }
      }
      delete[] hashTable->data;
      hashTable->data = buckets;
      hashTable->size = newSize;
   }
   U32 index = bucketOf(entry->name, U32(hashTable->size));
   entry->nextEntry = hashTable->data[index];
   hashTable->data[index] = entry;

   if (Element* element = elementNamed(entry->name, true))
      element->setEntry(entry);
}

void VariableDictionary::growSlots(U32 count)
{
   delete[] slots;
   mSlotCapacity = count + U32(MinSlotCapacity);
   slots = new Entry*[mSlotCapacity];
}

// Only the global variables lose single entries (deleteVariables); they have no slots.
void VariableDictionary::remove(Entry* entry)
{
   Entry** link = &hashTable->data[bucketOf(entry->name, U32(hashTable->size))];
   while (*link && *link != entry)
      link = &(*link)->nextEntry;
   if (!*link)
      return;
   *link = entry->nextEntry;
   hashTable->count--;
   sMembershipSerial++;
   if (Element* element = elementNamed(entry->name, false))
      element->entry = nullptr;
   dropEntry(entry);
}

const char* VariableDictionary::getVariable(StringTableEntry name, bool* valid)
{
   if (Entry* entry = lookup(name))
   {
      if (valid)
         *valid = true;
      return entry->getStringValue();
   }
   if (valid)
      *valid = false;
   if (gWarnUndefinedScriptVariables)
      Con::warnf(" *** Accessed undefined variable '%s'", name);
   return "";
}

void VariableDictionary::setVariable(StringTableEntry name, const char* value)
{
   add(name)->setStringValue(value ? value : "");
}

bool VariableDictionary::addVariable(const char* name, S32 type, void* dataPtr)
{
   Entry* entry = add(internVariableName(name, '$'));
   if (entry->type < 0)
      entry->setIntValue(0); // drops the text buffer
   entry->type = type;
   entry->dataPtr = dataPtr;
   return true;
}

const char* VariableDictionary::tabComplete(const char* prevText, S32 baseLen, bool forward)
{
   hashUnhashed();
   makeElementEntries();
   const char* bestMatch = nullptr;
   for (S32 i = 0; i < hashTable->size; i++)
      for (Entry* walk = hashTable->data[i]; walk; walk = walk->nextEntry)
         if (Namespace::canTabComplete(prevText, bestMatch, walk->name, baseLen, forward))
            bestMatch = walk->name;
   return bestMatch;
}

//------------------------------------------------------------------------------
// Evaluation state

EvalState::EvalState() : globalVars(this) {}

EvalState::~EvalState()
{
   while (!stack.empty())
      popFrame();
   while (mPooledFrames)
      delete mFramePool[--mPooledFrames];
}

VariableDictionary* EvalState::newFrame()
{
   return new VariableDictionary(this);
}

void EvalState::pushFrameRef(S32 stackIndex)
{
   VariableDictionary* shared = stack[U32(stackIndex)];
   VariableDictionary* frame = new VariableDictionary(this, shared->hashTable);
   frame->scopeName = shared->scopeName;
   frame->scopeNamespace = shared->scopeNamespace;
   stack.push_back(frame);
}

//------------------------------------------------------------------------------
// Pattern operations

void VariableDictionary::collectMatching(const char* pattern, Vector<Entry*>& out)
{
   // The matcher compares the text after "*" exactly, so both sides are upper-cased.
   auto upper = [](const char* text, Vector<char>& into) {
      into.clear();
      for (const char* c = text; *c; c++)
         into.push_back(char(Platform::toupper((unsigned char)*c)));
      into.push_back(0);
   };
   hashUnhashed();
   makeElementEntries();
   Vector<char> patternUpper, nameUpper;
   upper(pattern, patternUpper);
   for (S32 i = 0; i < hashTable->size; i++)
   {
      for (Entry* walk = hashTable->data[i]; walk; walk = walk->nextEntry)
      {
         upper(walk->name, nameUpper);
         if (wildcardMatch(patternUpper.address(), nameUpper.address(), true))
            out.push_back(walk);
      }
   }
}

void VariableDictionary::deleteVariables(const char* varString)
{
   Vector<Entry*> matches;
   collectMatching(varString, matches);
   for (Entry* entry : matches)
      remove(entry);
}

void VariableDictionary::exportVariables(const char* varString, const char* fileName, bool append)
{
   Vector<Entry*> matches;
   collectMatching(varString, matches);
   if (matches.empty())
      return;
   matches.sort([](const Entry* a, const Entry* b) { return Platform::stricmp(a->name, b->name) < 0; });

   FileStream stream;
   if (fileName)
   {
      File::AccessMode mode = append ? File::ReadWrite : File::Write;
      if (!gResourceManager || !gResourceManager->openFileForWrite(stream, fileName, mode))
      {
         Con::errorf("Unable to open file '%s for writing.", fileName);
         return;
      }
      if (append)
         stream.setPosition(stream.getStreamSize());
   }

   // Lines grow with their value: a long value is never cut.
   ScriptTextLine line;
   char number[64];
   for (Entry* entry : matches)
   {
      line.clear();
      if (!line.appendVariableName(entry->name))
      {
         Con::warnf("export: the variable '%s' cannot be written as script; it is left out.", entry->name);
         continue;
      }
      if (entry->type == TypeInternalInt)
         line.appendFormat(" = %d;", entry->ival);
      else if (entry->type == TypeInternalFloat)
      {
         scriptFormatFloat(number, sizeof(number), entry->fval);
         line.appendFormat(" = %s;", number);
      }
      else
      {
         line.append(" = \"");
         line.appendEscaped(entry->getStringValue());
         line.append("\";");
      }
      if (fileName)
      {
         line.append("\r\n");
         line.writeTo(stream);
      }
      else
         Con::printf("%s", line.c_str());
   }
   stream.close();
}
