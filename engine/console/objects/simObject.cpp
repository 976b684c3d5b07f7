#include "console/objects/simObject.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleTypes.h"
#include "console/objects/fieldElementNames.h"
#include "console/objects/simBase.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simScriptText.h"
#include "console/objects/simRecordPool.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <cstring>

IMPLEMENT_CONOBJECT(SimObject);

namespace
{
typedef SimRecordPool<SimObject::Notify, 128000> NotifyPool;

bool hasIndexText(const char* arrayIndex) { return arrayIndex && *arrayIndex; }

/// The interned name of a field's element: the name itself, or followed by the index
/// text ("pos" and "2" make "pos2"). Inline for the usual field without an index.
inline StringTableEntry elementSlotName(StringTableEntry slotName, const char* arrayIndex)
{
   return hasIndexText(arrayIndex) ? fieldElementName(slotName, arrayIndex) : slotName;
}

/// The interned copy of a text of that length. The text interned last is remembered by
/// its exact spelling (what the string table returned for it stays the same): string
/// fields, an object's "class" above all, take one text object after object.
StringTableEntry internedFieldText(const char* text, U32 length)
{
   static StringTableEntry last = nullptr;
   static U32 generation = 0;
   if (!text)
      text = "";
   if (last && generation == StringTableClass::getGeneration() && StringTableClass::lengthOf(last) == length &&
       std::memcmp(last, text, length) == 0 && text[length] == 0)
      return last;
   last = StringTable->insert(text);
   generation = StringTableClass::getGeneration();
   return last;
}

} // namespace

//------------------------------------------------------------------------------

SimObject::SimObject()
    : mTypeMask(0), mObjectName(nullptr), nextNameObject(nullptr), nextManagerNameObject(nullptr),
      nextIdObject(nullptr), mGroup(nullptr), mFlags(dynamicFields), mNotifyList(nullptr), mId(0),
      mNameSpace(nullptr), mFieldDictionary(nullptr), mAddState(AddIdle), mRemoveState(RemoveIdle),
      mPendingEvents(0)
{
}

SimObject::~SimObject()
{
   // An object destroyed without deleteObject (on the stack, or a set never
   // registered) must not leave watches or weak references pointing at it.
   if (mNotifyList)
   {
      clearAllNotifications();
      processDeleteNotifies();
   }
   // Nor events that would run on it after it is gone.
   if (mPendingEvents)
      Sim::cancelPendingEvents(this);
   delete mFieldDictionary;
   mFieldDictionary = nullptr;
}

bool SimObject::processArguments(S32 argc, const char**) { return argc == 0; }

bool SimObject::onAdd()
{
   mFlags |= added;
   if (AbstractClassRep* rep = getClassRep())
      mNameSpace = rep->getNameSpace();
   return true;
}

void SimObject::onRemove() { mFlags &= ~added; }
void SimObject::onGroupAdd() {}
void SimObject::onGroupRemove() {}
void SimObject::onStaticModified(const char*) {}
void SimObject::inspectPreApply() {}
void SimObject::inspectPostApply() {}
void SimObject::onDeleteNotify(SimObject*) {}
SimObject* SimObject::findObject(const char*) { return nullptr; }

//------------------------------------------------------------------------------
// Registration

bool SimObject::registerObject()
{
   if (!Sim::isInitialized())
   {
      Con::errorf("SimObject::registerObject - the object model is not running; %s was not registered.",
                  mObjectName ? mObjectName : getClassName());
      return false;
   }
   mFlags &= ~(deleted | removed);
   if (mId == 0)
      mId = Sim::takeNextObjectId();
   Sim::insertObject(this);
   mAddState = AddRunning;
   bool ok = onAdd();
   // A callback deleted the object while it was being added: it is refused, and
   // the caller deletes it as it does every object that failed to register.
   if (mAddState == AddDeleteRequested)
   {
      if (ok)
         unregisterObject();
      ok = false;
   }
   else if (!ok)
      unregisterObject();
   mAddState = AddIdle;
   return ok;
}

bool SimObject::registerObject(const char* name)
{
   assignName(name);
   return registerObject();
}

void SimObject::unregisterObject()
{
   if (!runUnregistration())
      return;
   mFlags |= deleted;
   if (mGroup)
      mGroup->removeObject(this);
   destroySelf();
}

bool SimObject::runUnregistration()
{
   mFlags |= removed;
   const RemoveState outer = mRemoveState;
   mRemoveState = RemoveRunning;
   onRemove();
   finishUnregistration();
   const bool deleteRequested = mRemoveState == RemoveDeleteRequested;
   // Inside an outer unregistration of the same object, the request waits for it.
   if (outer != RemoveIdle)
   {
      mRemoveState = deleteRequested ? RemoveDeleteRequested : outer;
      return false;
   }
   mRemoveState = RemoveIdle;
   return deleteRequested;
}

void SimObject::finishUnregistration()
{
   // Most objects are watched by nothing and watch nothing.
   if (mNotifyList)
      clearAllNotifications();
   if (mGroup)
      mGroup->removeObject(this);
   if (mNotifyList)
      processDeleteNotifies();
   Sim::removeObject(this);
   if (mPendingEvents)
      Sim::cancelPendingEvents(this);
}

void SimObject::destroySelf()
{
   delete this;
}

void SimObject::deleteObject()
{
   // A callback may delete the object again while its deletion runs.
   if (mFlags & deleted)
      return;
   if (mAddState != AddIdle)
   {
      mAddState = AddDeleteRequested;
      return;
   }
   // Its own onRemove (or a callback of it) runs further up the stack: the
   // object is destroyed when that unregistration returns.
   if (mRemoveState != RemoveIdle)
   {
      mRemoveState = RemoveDeleteRequested;
      return;
   }
   // An object that was already unregistered (a child of a group being removed,
   // or one whose onAdd failed) has run onRemove once; it must not run twice.
   const bool alreadyRemoved = (mFlags & removed) && !(mFlags & added);
   mFlags |= deleted | removed;
   if (!alreadyRemoved)
      onRemove();
   finishUnregistration();
   destroySelf();
}

//------------------------------------------------------------------------------
// Names and ids

void SimObject::assignName(const char* name)
{
   const char* newName = nullptr;
   if (name && *name && Platform::strcmp(name, "-1") != 0)
      newName = StringTable->insert(name);

   if (mGroup)
      mGroup->nameDictionary.remove(this);
   if (mFlags & added)
      Sim::removeName(this);
   mObjectName = newName;
   if (mGroup)
      mGroup->nameDictionary.insert(this);
   if (mFlags & added)
      Sim::insertName(this);
}

void SimObject::setId(SimObjectId id)
{
   if (!(mFlags & added))
   {
      mId = id;
      return;
   }
   Sim::removeObject(this);
   mId = id ? id : Sim::takeNextObjectId();
   Sim::insertObject(this);
}

const char* SimObject::getIdString() const
{
   // Every script object's onAdd and onRemove callback is given its id so.
   static char idBuffer[12];
   scriptFormatS32(idBuffer, S32(mId));
   return idBuffer;
}

//------------------------------------------------------------------------------
// Fields by name

const char* SimObject::getDataField(const char* fieldName, const char* arrayIndex)
{
   return getInternedDataField(StringTable->insert(fieldName), arrayIndex);
}

const char* SimObject::getInternedDataField(StringTableEntry slotName, const char* arrayIndex)
{
   if (const AbstractClassRep::Field* field = registeredField(slotName))
   {
      const S32 index = hasIndexText(arrayIndex) ? Platform::atoi(arrayIndex) : -1;
      const char* text = nullptr;
      if (index == -1 && field->elementCount == 1)
         text = Con::getData(field->type, (U8*)this + field->offset, 0, field->table, field->flag);
      else if (index >= 0 && index < field->elementCount)
         text = Con::getData(field->type, (U8*)this + field->offset, index, field->table, field->flag);
      return text ? text : "";
   }
   if ((mFlags & dynamicFields) && mFieldDictionary)
   {
      if (const DynamicFieldDictionary::Entry* entry =
             mFieldDictionary->findInternedEntry(elementSlotName(slotName, arrayIndex)))
         return entry->text();
   }
   return "";
}

void SimObject::setDataField(const char* fieldName, const char* arrayIndex, const char* value)
{
   setInternedDataField(StringTable->insert(fieldName), arrayIndex, value);
}

void SimObject::setInternedDataField(StringTableEntry slotName, const char* arrayIndex, const char* value)
{
   setInternedDataFieldText(slotName, arrayIndex, value, value ? U32(Platform::strlen(value)) : 0);
}

const AbstractClassRep::Field* SimObject::registeredField(StringTableEntry slotName) const
{
   return (mFlags & fieldsByName) ? findField(slotName) : nullptr;
}

void SimObject::setRegisteredField(const AbstractClassRep::Field& field, StringTableEntry slotName,
                                   const char* arrayIndex, const char* value, U32 length)
{
   if (isFieldMarker(field))
      return;
   const S32 index = hasIndexText(arrayIndex) ? Platform::atoi(arrayIndex) : 0;
   if (index >= 0 && index < field.elementCount && field.type == TypeString)
      reinterpret_cast<StringTableEntry*>((U8*)this + field.offset)[index] = internedFieldText(value, length);
   else if (index >= 0 && index < field.elementCount)
   {
      const char* argv[1] = {value};
      Con::setData(field.type, (U8*)this + field.offset, index, 1, argv, field.table, field.flag);
   }
   if (field.validator)
      field.validator->validateType(this, (U8*)this + field.offset);
   onStaticModified(slotName);
}

DynamicFieldDictionary* SimObject::fieldDictionary()
{
   // Made knowing the class, a new object's next fields (set in its creation block) are
   // found absent by the site's cache without asking the class again.
   if (!mFieldDictionary)
      mFieldDictionary = new DynamicFieldDictionary(getClassRep());
   return mFieldDictionary;
}

void SimObject::setInternedDataFieldText(StringTableEntry slotName, const char* arrayIndex, const char* value,
                                         U32 length)
{
   if (const AbstractClassRep::Field* field = registeredField(slotName))
      setRegisteredField(*field, slotName, arrayIndex, value, length);
   else if (mFlags & dynamicFields)
      fieldDictionary()->setInternedFieldText(elementSlotName(slotName, arrayIndex), value, length);
}

void SimObject::setInternedDataFieldNumber(StringTableEntry slotName, const char* arrayIndex, S32 value)
{
   if (const AbstractClassRep::Field* field = registeredField(slotName))
   {
      char text[12];
      setRegisteredField(*field, slotName, arrayIndex, text, U32(scriptFormatS32(text, value)));
   }
   else if (mFlags & dynamicFields)
      fieldDictionary()->setInternedFieldNumber(elementSlotName(slotName, arrayIndex), value);
}

bool SimObject::findDynamicField(StringTableEntry slotName, const char* arrayIndex,
                                 DynamicFieldDictionary::Entry** entry)
{
   if (!(mFlags & dynamicFields) || registeredField(slotName))
      return false;
   *entry = mFieldDictionary ? mFieldDictionary->findInternedEntry(elementSlotName(slotName, arrayIndex)) : nullptr;
   return true;
}

DynamicFieldDictionary::Entry* SimObject::storedDynamicField(StringTableEntry slotName, const char* arrayIndex)
{
   if (!(mFlags & dynamicFields) || registeredField(slotName))
      return nullptr;
   return fieldDictionary()->addInternedEntry(elementSlotName(slotName, arrayIndex));
}

DynamicFieldDictionary::Entry* SimObject::storedDynamicField(StringTableEntry slotName,
                                                             DynamicFieldDictionary::SiteMemory& memory)
{
   DynamicFieldDictionary::Entry* entry;
   if (!findDynamicField(slotName, memory, &entry))
      return nullptr;
   return entry ? entry : fieldDictionary()->addInternedEntry(slotName);
}

bool SimObject::findAndRememberDynamicField(StringTableEntry slotName, DynamicFieldDictionary::SiteMemory& memory,
                                            DynamicFieldDictionary::Entry** entry)
{
   if (!(mFlags & dynamicFields))
      return false;
   const AbstractClassRep* rep = getClassRep();
   const bool registered =
      (memory.slotName != slotName || memory.unshadowedIn != rep) && rep && rep->findField(slotName);
   if (registered && (mFlags & fieldsByName))
      return false;
   if (!mFieldDictionary)
      *entry = nullptr;
   else if (registered)
   {
      // Reached only while registered fields are not exposed by name: not remembered,
      // as exposing them would hide this field.
      *entry = mFieldDictionary->findInternedEntry(slotName);
   }
   else
   {
      *entry = mFieldDictionary->findAndRemember(slotName, memory);
      memory.unshadowedIn = rep;
   }
   return true;
}

bool SimObject::isLocked()
{
   const char* value = mFieldDictionary ? mFieldDictionary->getFieldValue("locked") : nullptr;
   return value && Platform::strToBool(value);
}

bool SimObject::isHidden()
{
   const char* value = mFieldDictionary ? mFieldDictionary->getFieldValue("hidden") : nullptr;
   return value && Platform::strToBool(value);
}

void SimObject::setLocked(bool locked) { setDataField("locked", nullptr, locked ? "true" : "false"); }

void SimObject::assignFieldsFrom(SimObject* parent)
{
   const AbstractClassRep* rep = getClassRep();
   if (rep && parent->getClassRep() == rep)
   {
      for (const AbstractClassRep::Field& field : rep->getFieldList())
      {
         for (S32 index = 0; index < field.elementCount; index++)
         {
            const char* text =
                Con::getData(field.type, (U8*)parent + field.offset, index, field.table, field.flag);
            if (!text)
               continue;
            // The parent's text may live in a shared buffer that setData reuses.
            std::string copy(text);
            const char* argv[1] = {copy.c_str()};
            Con::setData(field.type, (U8*)this + field.offset, index, 1, argv, field.table, field.flag);
         }
      }
   }
   if (parent->mFieldDictionary)
   {
      fieldDictionary()->assignFrom(parent->mFieldDictionary);
   }
}

const char* SimObject::tabComplete(const char* prefix, S32 baseLen, bool forward)
{
   return mNameSpace ? mNameSpace->tabComplete(prefix, baseLen, forward) : nullptr;
}

//------------------------------------------------------------------------------
// Delete notifications

SimObject::Notify* SimObject::allocNotify() { return NotifyPool::alloc(); }

void SimObject::freeNotify(Notify* note)
{
   note->type = Notify::freeRecord;
   note->ptr = nullptr;
   note->partner = nullptr;
   NotifyPool::release(note);
}

void SimObject::linkNotify(Notify*& list, Notify* note)
{
   note->next = list;
   if (list)
      list->link = &note->next;
   note->link = &list;
   list = note;
}

void SimObject::unlinkNotify(Notify* note)
{
   *note->link = note->next;
   if (note->next)
      note->next->link = note->link;
}

void SimObject::endWatch(Notify* note)
{
   Notify* partner = note->partner;
   unlinkNotify(note);
   unlinkNotify(partner);
   freeNotify(note);
   freeNotify(partner);
}

SimObject::Notify* SimObject::findNotify(Notify* list, void* ptr, Notify::Type type)
{
   for (Notify* note = list; note; note = note->next)
      if (note->ptr == ptr && note->type == type)
         return note;
   return nullptr;
}

void SimObject::deleteNotify(SimObject* object)
{
   Notify* theirs = allocNotify();
   theirs->type = Notify::watchedBy;
   theirs->ptr = this;
   Notify* mine = allocNotify();
   mine->type = Notify::watching;
   mine->ptr = object;
   theirs->partner = mine;
   mine->partner = theirs;
   linkNotify(object->mNotifyList, theirs);
   linkNotify(mNotifyList, mine);
}

void SimObject::clearNotify(SimObject* object)
{
   // Either half leads to the other: both lists are searched side by side, so the cost is
   // that of the shorter (a set's own list holds every member); a watch missing from the
   // shorter list is missing from both.
   Notify* mine = mNotifyList;
   Notify* theirs = object->mNotifyList;
   while (mine && theirs)
   {
      if (theirs && theirs->type == Notify::watchedBy && theirs->ptr == this)
         return endWatch(theirs);
      if (mine && mine->type == Notify::watching && mine->ptr == object)
         return endWatch(mine);
      mine = mine ? mine->next : nullptr;
      theirs = theirs ? theirs->next : nullptr;
   }
}

void SimObject::registerReference(SimObject** pointerAddress)
{
   Notify* note = allocNotify();
   note->type = Notify::nullOnDelete;
   note->ptr = pointerAddress;
   note->partner = nullptr;
   linkNotify(mNotifyList, note);
}

void SimObject::unregisterReference(SimObject** pointerAddress)
{
   if (Notify* note = findNotify(mNotifyList, pointerAddress, Notify::nullOnDelete))
   {
      unlinkNotify(note);
      freeNotify(note);
   }
}

void SimObject::clearAllNotifications()
{
   for (Notify* note = mNotifyList; note;)
   {
      Notify* next = note->next;
      if (note->type == Notify::watching)
      {
         // An object watching itself holds both halves, the other one right after.
         if (next == note->partner)
            next = next->next;
         endWatch(note);
      }
      note = next;
   }
}

void SimObject::processDeleteNotifies()
{
   // Records are taken one at a time: a watcher's callback may add or remove
   // records on this object's list while the list is being emptied.
   while (Notify* note = mNotifyList)
   {
      if (note->type == Notify::watchedBy)
      {
         SimObject* watcher = static_cast<SimObject*>(note->ptr);
         endWatch(note);
         watcher->onDeleteNotify(this);
      }
      else if (note->type == Notify::watching)
      {
         // A watch started by a callback during this loop: end both halves.
         endWatch(note);
      }
      else
      {
         if (note->type == Notify::nullOnDelete)
            *static_cast<SimObject**>(note->ptr) = nullptr;
         unlinkNotify(note);
         freeNotify(note);
      }
   }
}
