#pragma once
// SimObject: the base of every script-visible object. Names and ids, fields read
// and written by name (registered fields through the class record, script-added
// ones through a lazily created dictionary), delete notifications and weak
// references, and the object written back as script text.
#include "console/consoleObject.h"
#include "console/objects/simDictionary.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simObjectMemory.h"
#include "platform/types.h"

class Namespace;
class SimGroup;
class SimSet;
class SimObjectList;
class Stream;

typedef U32 SimObjectId;

class SimObject : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   /// State bits of an object.
   enum Flags : U32
   {
      deleted = BIT(0),       ///< deleteObject is under way
      removed = BIT(1),       ///< unregistration is under way or done
      added = BIT(3),         ///< registered and onAdd succeeded
      selected = BIT(4),      ///< written by write() with the selected-only flag
      expanded = BIT(5),      ///< tree views show this object's children
      fieldsByName = BIT(6),  ///< registered fields may be read and set by name
      dynamicFields = BIT(7), ///< script may add fields by name
   };

   /// write() flag: write only objects marked selected.
   enum WriteFlags : U32
   {
      SelectedOnly = BIT(0),
   };

   /// A delete-notification record; one pool is shared by all objects. The two halves of a
   /// watch know each other, and every record knows what points at it, so that a watch ends
   /// without searching a list (a set watches every member).
   struct Notify
   {
      enum Type : U32
      {
         watching = 0,     ///< this object watches ptr
         watchedBy = 1,    ///< ptr watches this object
         nullOnDelete = 2, ///< ptr is the address of a pointer to this object
         freeRecord = 3,
      };
      Type type;
      void* ptr;
      Notify* next;
      Notify** link;    ///< the list head or the previous record's next
      Notify* partner;  ///< of a watch: the other object's half
   };

   SimObject();
   virtual ~SimObject();
   /// Objects come and go by the thousand as scripts run: their memory is recycled.
   static void* operator new(dsize_t size) { return SimObjectMemory::alloc(size); }
   static void operator delete(void* memory, dsize_t size) { SimObjectMemory::release(memory, size); }
   SimObject(const SimObject&) = delete;
   SimObject& operator=(const SimObject&) = delete;

   // ---- Virtual operations --------------------------------------------------
   /// Checks the arguments given in parentheses at creation; plain objects take none.
   virtual bool processArguments(S32 argc, const char** argv);
   virtual bool onAdd();
   virtual void onRemove();
   virtual void onGroupAdd();
   virtual void onGroupRemove();
   virtual void onStaticModified(const char* fieldName);
   virtual void inspectPreApply();
   virtual void inspectPostApply();
   /// Called on a watcher when an object it watches is deleted.
   virtual void onDeleteNotify(SimObject* object);
   /// Child lookup for slash-separated paths; plain objects have no children.
   virtual SimObject* findObject(const char* name);
   /// Writes the object as a "new" statement.
   virtual void write(Stream& stream, U32 tabStop, U32 flags = 0);
   /// Frees an object that has been unregistered for deletion. Classes whose objects
   /// callers may still hold while they are deleted (GUI controls in the middle of an
   /// event) override it to free them later.
   virtual void destroySelf();

   // ---- Registration (the global side lives in the Sim manager) -------------
   bool registerObject();
   bool registerObject(const char* name);
   /// When a callback deletes the object meanwhile, it is destroyed on return.
   void unregisterObject();
   /// Unregisters (when registered) and destroys the object. Safe to call again
   /// while a deletion of the same object is under way: the second call does nothing.
   /// Called while the object's onAdd runs, it makes registerObject fail instead
   /// (the caller then deletes the object); called while its unregistration runs,
   /// the object is destroyed once that unregistration has finished.
   void deleteObject();

   // ---- Names and ids --------------------------------------------------------
   const char* getName() const { return mObjectName; }
   /// "" and "-1" leave the object unnamed.
   void assignName(const char* name);
   SimObjectId getId() const { return mId; }
   /// Takes the id (0: the next dynamic id when registered).
   void setId(SimObjectId id);
   /// The id as text, in one shared buffer that the next call overwrites.
   const char* getIdString() const;
   SimGroup* getGroup() const { return mGroup; }
   Namespace* getNamespace() const { return mNameSpace; }
   void setNamespace(Namespace* ns) { mNameSpace = ns; }
   U32 getType() const { return mTypeMask; }

   // ---- Flags -----------------------------------------------------------------
   U32 getFlags() const { return mFlags; }
   bool isProperlyAdded() const { return (mFlags & added) != 0; }
   bool isDeleted() const { return (mFlags & deleted) != 0; }
   bool isRemoved() const { return (mFlags & removed) != 0; }
   /// Events waiting in the queue for this object, counted by the queue so that a deleted
   /// object without any is not looked for among everyone's.
   void countPendingEvents(S32 change) { mPendingEvents = U32(S32(mPendingEvents) + change); }
   bool isSelected() const { return (mFlags & selected) != 0; }
   void setSelected(bool on) { setFlag(selected, on); }
   bool isExpanded() const { return (mFlags & expanded) != 0; }
   void setExpanded(bool on) { setFlag(expanded, on); }
   void setModStaticFields(bool on) { setFlag(fieldsByName, on); }
   void setModDynamicFields(bool on) { setFlag(dynamicFields, on); }

   // ---- Fields by name --------------------------------------------------------
   /// Never null: "" for a missing field and for an empty value. arrayIndex is
   /// decimal text; null or "" means no index.
   const char* getDataField(const char* fieldName, const char* arrayIndex);
   void setDataField(const char* fieldName, const char* arrayIndex, const char* value);
   /// The same for a field name that is already interned (StringTable).
   const char* getInternedDataField(const char* slotName, const char* arrayIndex);
   void setInternedDataField(const char* slotName, const char* arrayIndex, const char* value);

   /// setInternedDataField for a text of known length.
   void setInternedDataFieldText(const char* slotName, const char* arrayIndex, const char* value, U32 length);
   /// The same for a whole number: a dynamic field keeps the number and makes its text
   /// only when read as text; a registered field is set from the number's text.
   void setInternedDataFieldNumber(const char* slotName, const char* arrayIndex, S32 value);

   /// For script access by an interned name and index text: true with the dynamic field
   /// the access reaches (*entry null while the object has no such field), false when
   /// the access goes to a registered field or the object takes no dynamic fields
   /// (then getInternedDataField / setInternedDataField... do the work).
   bool findDynamicField(const char* slotName, const char* arrayIndex, DynamicFieldDictionary::Entry** entry);
   /// The same without an index, through the inline cache of one access site (one cache per
   /// site, and so per name): a repeated access of the same object's unchanged
   /// dictionary does not search, and an access of another object of a class met before
   /// searches only that object's dictionary.
   inline bool findDynamicField(const char* slotName, DynamicFieldDictionary::SiteMemory& memory,
                                DynamicFieldDictionary::Entry** entry);
   /// The part of that answered without asking the object's class: the remembered entry
   /// of the same dictionary, or the entry of another dictionary of an object of the class
   /// the cache knows. False when the class must be asked.
   [[gnu::always_inline]] bool recallDynamicField(const char* slotName, DynamicFieldDictionary::SiteMemory& memory,
                                                  DynamicFieldDictionary::Entry** entry) const
   {
      // The cache is only ever filled for a name that no registered field of the class
      // shadows, so the by-name flag of registered fields plays no part here.
      return mFieldDictionary && (mFlags & dynamicFields) && mFieldDictionary->recallOrFind(memory, slotName, entry);
   }
   /// For a script store by an interned name and index text: the dynamic field it reaches,
   /// added when absent without a value (the caller gives it one at once); null where
   /// findDynamicField answers false.
   DynamicFieldDictionary::Entry* storedDynamicField(const char* slotName, const char* arrayIndex);
   /// The same without an index, through the inline cache of one access site.
   DynamicFieldDictionary::Entry* storedDynamicField(const char* slotName, DynamicFieldDictionary::SiteMemory& memory);

   DynamicFieldDictionary* getFieldDictionary() const { return mFieldDictionary; }
   bool isLocked();
   bool isHidden();
   void setLocked(bool locked);
   /// Copies registered fields (same class only) and dynamic fields from a parent.
   void assignFieldsFrom(SimObject* parent);
   /// Completes a method name through the object's namespace.
   const char* tabComplete(const char* prefix, S32 baseLen, bool forward);
   /// Writes the registered fields, then the dynamic ones.
   void writeFields(Stream& stream, U32 tabStop);
   /// Prints the fields and methods to the console.
   void dump();
   /// Writes the object between the object-write markers of a script file,
   /// keeping what lies outside the markers. False when the file cannot be written.
   bool save(const char* fileName, bool selectedOnly = false);
   /// Deepest nesting of object declarations that a saved file may hold: the script
   /// parser takes no deeper file back.
   static constexpr U32 MaxSavedNesting = 33;
   /// True, after printing caller's error, when write() with flags would nest object
   /// declarations deeper than a saved file may hold.
   bool refuseTooDeepToSave(const char* caller, U32 flags);

   // ---- Delete notifications and weak references ------------------------------
   /// This object asks to be told (onDeleteNotify) when object is deleted.
   void deleteNotify(SimObject* object);
   void clearNotify(SimObject* object);
   /// The pointer at pointerAddress is set to null when this object is deleted.
   void registerReference(SimObject** pointerAddress);
   void unregisterReference(SimObject** pointerAddress);
   void clearAllNotifications();
   void processDeleteNotifies();

   DECLARE_CONOBJECT(SimObject);

protected:
   void setFlag(U32 flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
   /// Writes the "new Class(name) {" header line.
   void writeHeader(Stream& stream, U32 tabStop);

   U32 mTypeMask;

private:
   friend class SimGroup;
   friend class SimNameDictionary;
   friend class SimManagerNameDictionary;
   friend class SimIdDictionary;
   friend class SimObjectList;

   const char* mObjectName;
   SimObject* nextNameObject;        ///< chain of the owning group's name dictionary
   SimObject* nextManagerNameObject; ///< chain of the global name dictionary
   SimObject* nextIdObject;          ///< chain of the id dictionary
   SimGroup* mGroup;
   U32 mFlags;
   Notify* mNotifyList;
   SimObjectId mId;
   Namespace* mNameSpace;
   DynamicFieldDictionary* mFieldDictionary;
   /// Whether onAdd is running, and whether a callback asked for deletion meanwhile.
   enum AddState : U8
   {
      AddIdle,
      AddRunning,
      AddDeleteRequested,
   } mAddState;
   /// Whether unregistration is running, and whether a callback asked meanwhile for deletion.
   enum RemoveState : U8
   {
      RemoveIdle,
      RemoveRunning,
      RemoveDeleteRequested,
   } mRemoveState;
   U32 mPendingEvents;
   /// The one list (the first to take the object in while no other held this place) that
   /// keeps the object's position here rather than in an index of its own.
   const SimObjectList* mPositionList = nullptr;
   U32 mListPosition = 0;

   static Notify* allocNotify();
   static void freeNotify(Notify* note);
   /// Puts the record at the head of the list.
   static void linkNotify(Notify*& list, Notify* note);
   static void unlinkNotify(Notify* note);
   /// Unlinks and frees both halves of the watch whose half `note` is.
   static void endWatch(Notify* note);
   /// The first record of the list with that type and pointer, or null.
   static Notify* findNotify(Notify* list, void* ptr, Notify::Type type);
   /// The registered field of the name when the object exposes registered fields by name.
   const AbstractClassRep::Field* registeredField(const char* slotName) const;
   /// Sets a registered field from text of that length, through its type, validator and
   /// onStaticModified.
   void setRegisteredField(const AbstractClassRep::Field& field, const char* slotName, const char* arrayIndex,
                           const char* value, U32 length);
   DynamicFieldDictionary* fieldDictionary();
   bool findAndRememberDynamicField(const char* slotName, DynamicFieldDictionary::SiteMemory& memory,
                                    DynamicFieldDictionary::Entry** entry);
   /// Runs the unregistration steps that follow onRemove.
   void finishUnregistration();
   /// unregisterObject without the deferred deletion: true when a callback asked
   /// for the object's deletion meanwhile, which the caller then carries out.
   bool runUnregistration();
};

bool SimObject::findDynamicField(const char* slotName, DynamicFieldDictionary::SiteMemory& memory,
                                 DynamicFieldDictionary::Entry** entry)
{
   return recallDynamicField(slotName, memory, entry) || findAndRememberDynamicField(slotName, memory, entry);
}

SimObject* SimIdDictionary::find(SimObjectId id) const
{
   for (SimObject* walk = mTable[id & mTableMask]; walk; walk = walk->nextIdObject)
      if (walk->mId == id)
         return walk;
   return nullptr;
}

namespace Sim
{
/// The id table (null before initManager and after shutdown).
extern SimIdDictionary* gIdDictionary;
/// findObject(id) inline, for the interpreter's steps.
inline SimObject* findObjectInline(SimObjectId id)
{
   return gIdDictionary ? gIdDictionary->find(id) : nullptr;
}
} // namespace Sim

/// A weak reference: becomes null when the object it points at is deleted.
template <class T>
class SimObjectPtr
{
public:
   SimObjectPtr() : mObj(nullptr) {}
   SimObjectPtr(T* object) : mObj(nullptr) { set(object); }
   SimObjectPtr(const SimObjectPtr& other) : mObj(nullptr) { set(other.getObject()); }
   ~SimObjectPtr() { set(nullptr); }
   SimObjectPtr& operator=(const SimObjectPtr& other)
   {
      set(other.getObject());
      return *this;
   }
   SimObjectPtr& operator=(T* object)
   {
      set(object);
      return *this;
   }
   T* getObject() const { return static_cast<T*>(mObj); }
   T* operator->() const { return getObject(); }
   T& operator*() const { return *getObject(); }
   operator T*() const { return getObject(); }
   bool isNull() const { return mObj == nullptr; }

private:
   void set(T* object)
   {
      SimObject* next = object;
      if (mObj == next)
         return;
      if (mObj)
         mObj->unregisterReference(&mObj);
      mObj = next;
      if (mObj)
         mObj->registerReference(&mObj);
   }
   SimObject* mObj;
};
