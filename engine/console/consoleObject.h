#pragma once
// The class registry of script-visible engine classes and the static registration
// records of script functions and methods.
//
// Both kinds of record are static objects whose constructors only link them into a
// list; the console start-up walks the lists (ConsoleConstructor::setup, then
// AbstractClassRep::initialize) and turns them into namespace entries, class
// namespaces, field lists and network class ids.
#include "console/console.h"
#include "platform/types.h"

#include <cstddef>
#include <type_traits>
#include <vector>

class Namespace;
class ConsoleObject;
class SimObject;

/// Value and label pairs of an enumerated field.
struct EnumTable
{
   struct Enums
   {
      S32 index;
      const char* label;
   };
   S32 size;
   const Enums* table;

   EnumTable(S32 count, const Enums* pairs) : size(count), table(pairs) {}
};

/// Checks or corrects a field value after every assignment from script.
class TypeValidator
{
public:
   virtual void validateType(SimObject* object, void* typePtr) = 0;
   virtual ~TypeValidator() = default;
};

//------------------------------------------------------------------------------
/// One static registration record of a script function, a method or a
/// documentation group. At most one callback is set.
class ConsoleConstructor
{
public:
   StringCallback sc = nullptr;
   IntCallback ic = nullptr;
   FloatCallback fc = nullptr;
   VoidCallback vc = nullptr;
   BoolCallback bc = nullptr;
   /// Of a function that reads its arguments as numbers (ConsoleNumberFunction), beside
   /// ic, fc or sc taking them as texts.
   IntNumbersCallback in = nullptr;
   FloatNumbersCallback fn = nullptr;
   TextNumbersCallback tn = nullptr;
   bool group = false;
   bool overload = false;
   S32 mina = 0; ///< smallest argc accepted (0: no bound)
   S32 maxa = 0; ///< largest argc accepted (0: no bound)
   const char* usage = nullptr;
   const char* funcName = nullptr;  ///< function or group name
   const char* className = nullptr; ///< namespace; null for a global function
   ConsoleConstructor* next = nullptr;

   static ConsoleConstructor* first;

   ConsoleConstructor(const char* className, const char* funcName, StringCallback sfunc, const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, IntCallback ifunc, const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, FloatCallback ffunc, const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, VoidCallback vfunc, const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, BoolCallback bfunc, const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, IntCallback ifunc, IntNumbersCallback nfunc, const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, FloatCallback ffunc, FloatNumbersCallback nfunc, const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, StringCallback sfunc, TextNumbersCallback nfunc, const char* usage, S32 minArgs, S32 maxArgs);
   /// Documentation group marker. A null usage repeats the usage of the last group
   /// marker that had one, so a group is opened with its text and closed without.
   ConsoleConstructor(const char* className, const char* groupName, const char* usage);

   /// Turns every record into a namespace entry; run by Con::init.
   static void setup();

private:
   void init(const char* cName, const char* fName, const char* usg, S32 minArgs, S32 maxArgs);
};

//------------------------------------------------------------------------------
/// The class record of a script-visible class: its name, network class ids, field
/// list and namespace.
class AbstractClassRep
{
   friend class ConsoleObject;

public:
   enum : U32
   {
      NetClassGroupsCount = 4,
      NetClassTypesCount = 3,
   };
   /// Class types: not networked, net object, datablock, net event.
   enum NetClassType : S32
   {
      NetClassTypeNone = -1,
      NetClassTypeObject = 0,
      NetClassTypeDataBlock = 1,
      NetClassTypeEvent = 2,
   };
   enum NetClassGroupMask : U32
   {
      NetClassGroupGameMask = BIT(0),
   };
   /// Which way a net event may travel.
   enum NetEventDir : S32
   {
      NetEventDirAny = 0,
      NetEventDirServerToClient = 1,
      NetEventDirClientToServer = 2,
   };
   enum FieldMarkerType : S32
   {
      DeprecatedFieldType = -1,
      EndGroupFieldType = -2,
      StartGroupFieldType = -3,
   };

   /// One registered field of a class, or a group marker.
   struct Field
   {
      const char* pFieldname = nullptr;  ///< interned; the generated marker name for groups
      const char* pGroupname = nullptr;  ///< interned group name (group markers only)
      const char* pFieldDocs = nullptr;  ///< interned documentation or null
      mutable bool groupCollapsed = false; ///< the inspector's remembered collapsed state of a group-begin record
      S32 type = 0;                      ///< console type id, or a FieldMarkerType
      U32 offset = 0;                    ///< byte offset of the value inside the object
      S32 elementCount = 0;              ///< consecutive elements (1 for a plain field)
      const EnumTable* table = nullptr;  ///< labels of an enum field
      U32 flag = 0;                      ///< mask handed to the type's get function
      TypeValidator* validator = nullptr;
   };
   typedef std::vector<Field> FieldList;

   AbstractClassRep() = default;
   AbstractClassRep(const AbstractClassRep&) = delete;
   AbstractClassRep& operator=(const AbstractClassRep&) = delete;
   virtual ~AbstractClassRep() = default;

   /// A new object of the class, or null for a class that cannot be created.
   virtual ConsoleObject* create() const = 0;
   /// The record of the class this one derives from; null for the root class.
   virtual AbstractClassRep* getParentClass() const = 0;
   /// Whether create() makes objects, known without making one.
   virtual bool isCreatable() const = 0;
   /// True for baseClass itself and every class that derives from it.
   bool isClass(const AbstractClassRep* baseClass) const
   {
      for (const AbstractClassRep* walk = this; walk; walk = walk->getParentClass())
      {
         if (walk == baseClass)
            return true;
      }
      return false;
   }

   const char* getClassName() const { return mClassName; }
   Namespace* getNameSpace() const { return mNamespace; }
   AbstractClassRep* getNextClass() const { return nextClass; }
   S32 getClassId(U32 netClassGroup) const { return mClassId[netClassGroup]; }
   U32 getNetClassGroupMask() const { return mClassGroupMask; }
   S32 getNetClassType() const { return mClassType; }
   S32 getNetEventDir() const { return mNetEventDir; }
   const FieldList& getFieldList() const { return mFieldList; }
   /// The registered field with the interned name (the first of that name), or null.
   /// Inline: every field store or load of an object asks, mostly of a name that is not.
   const Field* findField(const char* internedName) const
   {
      const U32 mask = U32(mFieldSlots.size() - 1);
      for (U32 at = fieldSlotOf(internedName); mask != ~0u; at = (at + 1) & mask)
      {
         const U16 slot = mFieldSlots[at];
         if (!slot)
            return nullptr;
         if (mFieldList[slot - 1].pFieldname == internedName)
            return &mFieldList[slot - 1];
      }
      return nullptr;
   }

   /// The inspector remembers here whether the class's dynamic-fields pane is collapsed.
   bool dynamicFieldsCollapsed = false;

   static AbstractClassRep* getClassList() { return classLinkList; }
   static void registerClassRep(AbstractClassRep* rep);
   /// Gives every class its namespace, fields and network class ids; run by Con::init.
   static void initialize();
   /// A new object of the class with that exact (case-sensitive) name, or null.
   static ConsoleObject* createByName(const char* className);
   /// A new object of the class with that network class id, or null. The ids come from
   /// the network and files, so an id out of range gives null and a console error.
   static ConsoleObject* createByIds(U32 netClassGroup, U32 netClassType, U32 classId);
   /// The class record with that exact name, or null.
   static AbstractClassRep* findClassRep(const char* className);

   static U32 getClassCount(U32 netClassGroup, U32 netClassType) { return classCount[netClassGroup][netClassType]; }
   static U32 getClassBitSize(U32 netClassGroup, U32 netClassType) { return classBitSize[netClassGroup][netClassType]; }
   static bool isInitialized() { return initialized; }

   /// One check word per net class group, compared by peers when they connect.
   static const U32 netClassGroupCheckWord[NetClassGroupsCount];

protected:
   /// Class set-up: namespace link to the parent class, field and console registration.
   virtual void init() = 0;

   const char* mClassName = nullptr;
   U32 mClassGroupMask = 0;
   S32 mClassType = NetClassTypeNone;
   S32 mNetEventDir = NetEventDirAny;
   S32 mClassId[NetClassGroupsCount] = {-1, -1, -1, -1};
   AbstractClassRep* nextClass = nullptr;
   Namespace* mNamespace = nullptr;
   FieldList mFieldList;

private:
   /// Gives the class its fields and indexes them by name.
   void setFields(const FieldList& fields);

   /// The home slot of a name: the top bits of its address times a constant.
   U32 fieldSlotOf(const char* internedName) const
   {
      return U32((reinterpret_cast<U64>(internedName) * 0x9E3779B97F4A7C15ull) >> mFieldSlotShift);
   }

   /// Open addressing by interned name over mFieldList: a field's position plus one, 0
   /// for an empty slot; at most half full.
   std::vector<U16> mFieldSlots;
   U32 mFieldSlotShift = 63;

   static AbstractClassRep* classLinkList;
   static AbstractClassRep** classTable[NetClassGroupsCount][NetClassTypesCount];
   static U32 classCount[NetClassGroupsCount][NetClassTypesCount];
   static U32 classBitSize[NetClassGroupsCount][NetClassTypesCount];
   static bool initialized;
   /// Fields collected while one class initialises.
   static FieldList& fieldRegistry();
};

/// Links a class's namespace below its parent class's namespace (declared here for the
/// class records; defined with the other namespace links).
namespace Con
{
bool classLinkNamespaces(Namespace* parent, Namespace* child);
}

/// The class record of class T. T is declared with DECLARE_CONOBJECT.
template <class T>
class ConcreteClassRep : public AbstractClassRep
{
public:
   ConcreteClassRep(const char* name, U32 netClassGroupMask, S32 netClassType, S32 netEventDir)
   {
      mClassName = name;
      mClassGroupMask = netClassGroupMask;
      mClassType = netClassType;
      mNetEventDir = netEventDir;
      registerClassRep(this);
   }

   ConsoleObject* create() const override
   {
      if constexpr (std::is_abstract_v<T>)
         return nullptr;
      else
         return new T;
   }
   AbstractClassRep* getParentClass() const override { return T::getParentStaticClassRep(); }
   bool isCreatable() const override { return !std::is_abstract_v<T>; }

protected:
   void init() override
   {
      AbstractClassRep* parent = T::getParentStaticClassRep();
      if (parent && parent->getNameSpace() && getNameSpace())
         Con::classLinkNamespaces(parent->getNameSpace(), getNameSpace());
      T::initPersistFields();
      T::consoleInit();
   }
};

//------------------------------------------------------------------------------
/// The root of every script-visible engine class.
class ConsoleObject
{
public:
   ConsoleObject() = default;
   ConsoleObject(const ConsoleObject&) = delete;
   ConsoleObject& operator=(const ConsoleObject&) = delete;

   /// The class record of the object's class (null for the root).
   virtual AbstractClassRep* getClassRep() const { return nullptr; }
   virtual ~ConsoleObject() = default;

   const char* getClassName() const;
   const AbstractClassRep::FieldList& getFieldList() const;
   const AbstractClassRep::Field* findField(const char* internedName) const
   {
      const AbstractClassRep* rep = getClassRep();
      return rep ? rep->findField(internedName) : nullptr;
   }

   static AbstractClassRep* getStaticClassRep() { return nullptr; }
   static AbstractClassRep* getParentStaticClassRep() { return nullptr; }
   /// Field registration of a class; each class calls its parent's first.
   static void initPersistFields() {}
   /// Further class set-up (variables, methods) after the fields.
   static void consoleInit() {}

   /// Field registration, used from initPersistFields.
   static void addField(const char* fieldName, S32 fieldType, dsize_t fieldOffset, S32 elementCount,
                        const EnumTable* table = nullptr, const char* fieldDocs = nullptr);
   static void addField(const char* fieldName, S32 fieldType, dsize_t fieldOffset, const char* fieldDocs = nullptr);
   /// Like addField; the validator sees every value assigned from script.
   static void addFieldV(const char* fieldName, S32 fieldType, dsize_t fieldOffset, TypeValidator* validator,
                         const char* fieldDocs = nullptr);
   /// A field name that is accepted and ignored.
   static void addDeprecatedField(const char* fieldName);
   static void addGroup(const char* groupName, const char* groupDocs = nullptr);
   static void endGroup(const char* groupName);
};

/// Byte offset of a field inside a class, for addField. Engine classes are not
/// standard-layout (they have virtual functions), which the compiler accepts here.
#define Offset(field, className)                                                   \
   ([]() constexpr {                                                               \
      _Pragma("GCC diagnostic push")                                                \
      _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                      \
      return offsetof(className, field);                                            \
      _Pragma("GCC diagnostic pop")                                                 \
   }())

//------------------------------------------------------------------------------
// Class declaration and implementation.
//
// The class must name its base class as `Parent` (typedef); the class record links
// the class namespace below the parent's and calls T::initPersistFields and
// T::consoleInit.

#define DECLARE_CONOBJECT(className)                                            \
   static ConcreteClassRep<className> dynClassRep;                              \
   static AbstractClassRep* getParentStaticClassRep();                          \
   static AbstractClassRep* getStaticClassRep();                                \
   AbstractClassRep* getClassRep() const override

#define MORVEL_IMPLEMENT_CLASS(className, groupMask, classType, eventDir)       \
   AbstractClassRep* className::getClassRep() const { return &className::dynClassRep; } \
   AbstractClassRep* className::getStaticClassRep() { return &className::dynClassRep; } \
   AbstractClassRep* className::getParentStaticClassRep() { return Parent::getStaticClassRep(); } \
   ConcreteClassRep<className> className::dynClassRep(#className, groupMask, classType, eventDir)

/// A plain script class.
#define IMPLEMENT_CONOBJECT(className) \
   MORVEL_IMPLEMENT_CLASS(className, 0, AbstractClassRep::NetClassTypeNone, 0)
/// A networked object class.
#define IMPLEMENT_CO_NETOBJECT_V1(className) \
   MORVEL_IMPLEMENT_CLASS(className, AbstractClassRep::NetClassGroupGameMask, AbstractClassRep::NetClassTypeObject, 0)
/// A datablock class.
#define IMPLEMENT_CO_DATABLOCK_V1(className) \
   MORVEL_IMPLEMENT_CLASS(className, AbstractClassRep::NetClassGroupGameMask, AbstractClassRep::NetClassTypeDataBlock, 0)
/// A net event that may travel either way.
#define IMPLEMENT_CO_NETEVENT_V1(className) \
   MORVEL_IMPLEMENT_CLASS(className, AbstractClassRep::NetClassGroupGameMask, AbstractClassRep::NetClassTypeEvent, AbstractClassRep::NetEventDirAny)
/// A net event that only a client sends.
#define IMPLEMENT_CO_CLIENTEVENT_V1(className) \
   MORVEL_IMPLEMENT_CLASS(className, AbstractClassRep::NetClassGroupGameMask, AbstractClassRep::NetClassTypeEvent, AbstractClassRep::NetEventDirClientToServer)
/// A net event that only a server sends.
#define IMPLEMENT_CO_SERVEREVENT_V1(className) \
   MORVEL_IMPLEMENT_CLASS(className, AbstractClassRep::NetClassGroupGameMask, AbstractClassRep::NetClassTypeEvent, AbstractClassRep::NetEventDirServerToClient)

//------------------------------------------------------------------------------
// Script functions and methods.
//
// argc counts the function name (and for methods the object); argv[0] is the name,
// for methods argv[1] is the object's id as text. minArgs/maxArgs of 0 mean no bound.

/// The value a method gives when it is called on an object of the wrong class.
template <class R>
R consoleEmptyReturn()
{
   if constexpr (std::is_void_v<R>)
      return;
   else if constexpr (std::is_same_v<R, const char*>)
      return "";
   else if constexpr (std::is_same_v<R, ConsoleText>)
      return ConsoleText{"", 0};
   else
      return R();
}

/// A global script function:
///   ConsoleFunction(echo, void, 2, 0, "(text, ...)") { ... }
#define ConsoleFunction(name, returnType, minArgs, maxArgs, usage)                                     \
   static returnType c##name(SimObject*, S32, const char** argv);                                      \
   static ConsoleConstructor g##name##obj(nullptr, #name, c##name, usage, minArgs, maxArgs);           \
   static returnType c##name([[maybe_unused]] SimObject* object, [[maybe_unused]] S32 argc,             \
                             [[maybe_unused]] const char** argv)

/// What a function reading its arguments through ConsoleArguments gives when it is called
/// with texts: its number, or its text without the length.
template <class R>
R consoleTextsResult(R result)
{
   return result;
}
inline const char* consoleTextsResult(ConsoleText result)
{
   return result.text;
}

/// A global script function that reads its arguments as numbers, through `args`
/// (ConsoleArguments), returning S32, F32 or a ConsoleText (a text with its length): called
/// from script it takes the numbers the script made them of, with no text written and
/// parsed; called with texts, it reads those. Texts it reads through args.getText.
///   ConsoleNumberFunction(mAbs, F32, 2, 2, "(float v)") { return F32(std::fabs(args.getFloat(1))); }
#define ConsoleNumberFunction(name, returnType, minArgs, maxArgs, usage)                               \
   static returnType c##name(SimObject*, const ConsoleArguments& args);                                \
   static auto c##name##Texts(SimObject* object, S32 argc, const char** argv)                          \
   {                                                                                                   \
      return consoleTextsResult(c##name(object, ConsoleArguments(argc, argv)));                        \
   }                                                                                                   \
   static ConsoleConstructor g##name##obj(nullptr, #name, c##name##Texts, c##name, usage, minArgs,     \
                                          maxArgs);                                                    \
   static returnType c##name([[maybe_unused]] SimObject* object, const ConsoleArguments& args)

/// The object a method of class T runs on, or null, reported, for an object of another class.
/// (Object is SimObject, complete where a method is defined.)
template <class T, class Object>
T* consoleMethodObject(Object* object, const char* className, const char* name)
{
   // An object of T's own class (what most calls meet) needs no walk of the class tree.
   if constexpr (std::is_same_v<decltype(T::dynClassRep), ConcreteClassRep<T>>)
      if (object && object->getClassRep() == &T::dynClassRep)
         return static_cast<T*>(object);
   T* typed = dynamic_cast<T*>(object);
   if (!typed)
      Con::errorf("%s::%s - the object is not a %s.", className, name, className);
   return typed;
}

/// A method of className's namespace; `object` is the className* it runs on.
#define ConsoleMethod(className, name, returnType, minArgs, maxArgs, usage)                            \
   static inline returnType c##className##name(className*, S32, const char** argv);                    \
   static returnType c##className##name##caster(SimObject* object, S32 argc, const char** argv)        \
   {                                                                                                   \
      className* typed = consoleMethodObject<className>(object, #className, #name);                    \
      return typed ? c##className##name(typed, argc, argv) : consoleEmptyReturn<returnType>();         \
   }                                                                                                   \
   static ConsoleConstructor className##name##obj(#className, #name, c##className##name##caster, usage, \
                                                  minArgs, maxArgs);                                   \
   static inline returnType c##className##name([[maybe_unused]] className* object,                     \
                                               [[maybe_unused]] S32 argc, [[maybe_unused]] const char** argv)

/// A method that reads its arguments as numbers, through `args` (as ConsoleNumberFunction),
/// returning S32, F32 or a ConsoleText; `object` is the className* it runs on.
#define ConsoleNumberMethod(className, name, returnType, minArgs, maxArgs, usage)                      \
   static inline returnType c##className##name(className*, const ConsoleArguments& args);              \
   static returnType c##className##name##numbers(SimObject* object, const ConsoleArguments& args)      \
   {                                                                                                   \
      className* typed = consoleMethodObject<className>(object, #className, #name);                    \
      return typed ? c##className##name(typed, args) : consoleEmptyReturn<returnType>();             \
   }                                                                                                   \
   static auto c##className##name##caster(SimObject* object, S32 argc, const char** argv)              \
   {                                                                                                   \
      return consoleTextsResult(c##className##name##numbers(object, ConsoleArguments(argc, argv)));    \
   }                                                                                                   \
   static ConsoleConstructor className##name##obj(#className, #name, c##className##name##caster,       \
                                                  c##className##name##numbers, usage, minArgs, maxArgs); \
   static inline returnType c##className##name([[maybe_unused]] className* object,                     \
                                               [[maybe_unused]] const ConsoleArguments& args)

/// A second name for a method defined with ConsoleMethod: one callback, its own usage.
#define ConsoleMethodAlias(className, alias, name, minArgs, maxArgs, usage)                            \
   static ConsoleConstructor className##alias##obj(#className, #alias, c##className##name##caster, usage, \
                                                  minArgs, maxArgs)

/// A function in className's namespace that needs no object.
#define ConsoleStaticMethod(className, name, returnType, minArgs, maxArgs, usage)                      \
   static returnType c##className##name(SimObject*, S32, const char** argv);                           \
   static ConsoleConstructor className##name##obj(#className, #name, c##className##name, usage,        \
                                                  minArgs, maxArgs);                                   \
   static returnType c##className##name([[maybe_unused]] SimObject* object, [[maybe_unused]] S32 argc,  \
                                        [[maybe_unused]] const char** argv)

/// Documentation groups: open with the group's text, close with the same name.
#define ConsoleFunctionGroupBegin(groupName, usage) \
   static ConsoleConstructor gConsoleGroupBegin##groupName(nullptr, #groupName, usage)
#define ConsoleFunctionGroupEnd(groupName) \
   static ConsoleConstructor gConsoleGroupEnd##groupName(nullptr, #groupName, nullptr)
#define ConsoleMethodGroupBegin(className, groupName, usage) \
   static ConsoleConstructor className##groupName##GroupBegin(#className, #groupName, usage)
#define ConsoleMethodGroupEnd(className, groupName) \
   static ConsoleConstructor className##groupName##GroupEnd(#className, #groupName, nullptr)
