#include "console/consoleObject.h"

#include "console/core/consoleInternal.h"
#include "core/stringTable.h"

#include <algorithm>
#include <string_view>
#include <cstring>
#include <unordered_map>

//------------------------------------------------------------------------------
// Registration records

ConsoleConstructor* ConsoleConstructor::first = nullptr;

namespace
{
/// Usage of the last group record that had one; a closing record repeats it.
const char* gLastGroupUsage = nullptr;
}

void ConsoleConstructor::init(const char* cName, const char* fName, const char* usg, S32 minArgs, S32 maxArgs)
{
   mina = minArgs;
   maxa = maxArgs;
   funcName = fName;
   usage = usg;
   className = cName;
   next = first;
   first = this;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, StringCallback sfunc, const char* usg,
                                       S32 minArgs, S32 maxArgs)
{
   init(cName, fName, usg, minArgs, maxArgs);
   sc = sfunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, IntCallback ifunc, const char* usg,
                                       S32 minArgs, S32 maxArgs)
{
   init(cName, fName, usg, minArgs, maxArgs);
   ic = ifunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, FloatCallback ffunc, const char* usg,
                                       S32 minArgs, S32 maxArgs)
{
   init(cName, fName, usg, minArgs, maxArgs);
   fc = ffunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, VoidCallback vfunc, const char* usg,
                                       S32 minArgs, S32 maxArgs)
{
   init(cName, fName, usg, minArgs, maxArgs);
   vc = vfunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, BoolCallback bfunc, const char* usg,
                                       S32 minArgs, S32 maxArgs)
{
   init(cName, fName, usg, minArgs, maxArgs);
   bc = bfunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, IntCallback ifunc, IntNumbersCallback nfunc,
                                       const char* usg, S32 minArgs, S32 maxArgs)
   : ConsoleConstructor(cName, fName, ifunc, usg, minArgs, maxArgs)
{
   in = nfunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, FloatCallback ffunc,
                                       FloatNumbersCallback nfunc, const char* usg, S32 minArgs, S32 maxArgs)
   : ConsoleConstructor(cName, fName, ffunc, usg, minArgs, maxArgs)
{
   fn = nfunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* fName, StringCallback sfunc,
                                       TextNumbersCallback nfunc, const char* usg, S32 minArgs, S32 maxArgs)
   : ConsoleConstructor(cName, fName, sfunc, usg, minArgs, maxArgs)
{
   tn = nfunc;
}

ConsoleConstructor::ConsoleConstructor(const char* cName, const char* groupName, const char* usg)
{
   if (usg)
      gLastGroupUsage = usg;
   else
      usg = gLastGroupUsage;
   init(cName, groupName, usg, -1, -2);
   group = true;
}

void ConsoleConstructor::setup()
{
   // Records were pushed at the list head, so the walk meets the last-initialised one
   // first; entries are pushed at their namespace's head, which restores the
   // initialisation order in every namespace.
   for (ConsoleConstructor* walk = first; walk; walk = walk->next)
   {
      Namespace* ns = walk->className ? Namespace::find(StringTable->insert(walk->className)) : Namespace::global();
      StringTableEntry name = StringTable->insert(walk->funcName);
      if (walk->sc)
         ns->addCommand(name, walk->sc, walk->usage, walk->mina, walk->maxa)->numbersCb.mTextNumbersFunc = walk->tn;
      else if (walk->ic)
         ns->addCommand(name, walk->ic, walk->usage, walk->mina, walk->maxa)->numbersCb.mIntNumbersFunc = walk->in;
      else if (walk->fc)
         ns->addCommand(name, walk->fc, walk->usage, walk->mina, walk->maxa)->numbersCb.mFloatNumbersFunc = walk->fn;
      else if (walk->vc)
         ns->addCommand(name, walk->vc, walk->usage, walk->mina, walk->maxa);
      else if (walk->bc)
         ns->addCommand(name, walk->bc, walk->usage, walk->mina, walk->maxa);
      else if (walk->group)
         ns->markGroup(walk->funcName, walk->usage);
      else if (walk->overload)
         ns->addOverload(walk->funcName, walk->usage);
   }
}

//------------------------------------------------------------------------------
// Class registry

AbstractClassRep* AbstractClassRep::classLinkList = nullptr;
AbstractClassRep** AbstractClassRep::classTable[NetClassGroupsCount][NetClassTypesCount] = {};
U32 AbstractClassRep::classCount[NetClassGroupsCount][NetClassTypesCount] = {};
U32 AbstractClassRep::classBitSize[NetClassGroupsCount][NetClassTypesCount] = {};
bool AbstractClassRep::initialized = false;
const U32 AbstractClassRep::netClassGroupCheckWord[NetClassGroupsCount] = {0xFFFFFFFFu, 0, 0, 0};

AbstractClassRep::FieldList& AbstractClassRep::fieldRegistry()
{
   // Built on first use, so registration never depends on static construction order.
   static FieldList registry;
   return registry;
}

void AbstractClassRep::registerClassRep(AbstractClassRep* rep)
{
   rep->nextClass = classLinkList;
   classLinkList = rep;
}

void AbstractClassRep::setFields(const FieldList& fields)
{
   mFieldList = fields;
   U32 bits = 3;
   while ((size_t(1) << bits) < 2 * mFieldList.size())
      bits++;
   const U32 mask = (1u << bits) - 1;
   mFieldSlotShift = 64 - bits;
   mFieldSlots.assign(size_t(mask) + 1, 0);
   for (U32 i = 0; i < mFieldList.size(); i++)
   {
      U32 at = fieldSlotOf(mFieldList[i].pFieldname);
      while (mFieldSlots[at] && mFieldList[mFieldSlots[at] - 1].pFieldname != mFieldList[i].pFieldname)
         at = (at + 1) & mask;
      if (!mFieldSlots[at]) // the first field of a name is the one found
         mFieldSlots[at] = U16(i + 1);
   }
}

namespace
{
/// The class found last by name, compared first: a script mostly makes objects of one
/// class in a row. Class records are never removed.
AbstractClassRep* gClassFoundLast = nullptr;
/// The head of the class list when the classes were last indexed by name.
AbstractClassRep* gIndexedHead = nullptr;

/// The class of the name through the index of the classes by name, which is made again
/// whenever a class was registered since (it heads the list then). The newest of two
/// classes of one name wins, as a walk of the list would find it.
[[gnu::noinline]] AbstractClassRep* findIndexedClassRep(AbstractClassRep* head, const char* className)
{
   static std::unordered_map<std::string_view, AbstractClassRep*> byName;
   if (gIndexedHead != head)
   {
      byName.clear();
      gClassFoundLast = nullptr;
      for (AbstractClassRep* walk = head; walk; walk = walk->getNextClass())
         byName.emplace(walk->getClassName(), walk);
      gIndexedHead = head;
   }
   const auto found = byName.find(className);
   if (found == byName.end())
      return nullptr;
   gClassFoundLast = found->second;
   return gClassFoundLast;
}
} // namespace

AbstractClassRep* AbstractClassRep::findClassRep(const char* className)
{
   if (!className)
      return nullptr;
   // Every object a script makes finds its class by name; the lookups stay out of line.
   // A class registered since the last one found may share its name and win: the index
   // is asked then.
   if (gClassFoundLast && gIndexedHead == classLinkList && std::strcmp(gClassFoundLast->mClassName, className) == 0)
      return gClassFoundLast;
   return findIndexedClassRep(classLinkList, className);
}

ConsoleObject* AbstractClassRep::createByName(const char* className)
{
   AbstractClassRep* rep = findClassRep(className);
   return rep ? rep->create() : nullptr;
}

ConsoleObject* AbstractClassRep::createByIds(U32 netClassGroup, U32 netClassType, U32 classId)
{
   if (netClassGroup >= NetClassGroupsCount || netClassType >= NetClassTypesCount ||
       classId >= classCount[netClassGroup][netClassType])
   {
      Con::errorf("AbstractClassRep::createByIds() - no class with id %u (group %u, type %u).", classId,
                  netClassGroup, netClassType);
      return nullptr;
   }
   AbstractClassRep* rep = classTable[netClassGroup][netClassType][classId];
   return rep ? rep->create() : nullptr;
}

namespace
{
/// Bits needed for the ids 0..count: ceil(log2(count + 1)).
U32 bitsForClassIds(U32 count)
{
   U32 bits = 0;
   while ((U64(1) << bits) < U64(count) + 1)
      bits++;
   return bits;
}
}

void AbstractClassRep::initialize()
{
   for (AbstractClassRep* walk = classLinkList; walk; walk = walk->nextClass)
   {
      walk->mNamespace = Con::lookupNamespace(StringTable->insert(walk->mClassName));
      walk->mNamespace->mClassRep = walk;
   }

   FieldList& registry = fieldRegistry();
   for (AbstractClassRep* walk = classLinkList; walk; walk = walk->nextClass)
   {
      registry.clear();
      walk->init();
      walk->setFields(registry);
      registry.clear();
   }

   // Ids depend only on names, types and group masks, so every instance of the
   // program with the same classes numbers them alike.
   for (U32 group = 0; group < NetClassGroupsCount; group++)
   {
      for (U32 type = 0; type < NetClassTypesCount; type++)
      {
         Vector<AbstractClassRep*> members;
         for (AbstractClassRep* walk = classLinkList; walk; walk = walk->nextClass)
            if (walk->mClassType == S32(type) && (walk->mClassGroupMask & BIT(group)))
               members.push_back(walk);

         delete[] classTable[group][type];
         classTable[group][type] = nullptr;
         classCount[group][type] = members.size();
         classBitSize[group][type] = 0;
         if (members.empty())
            continue;

         std::stable_sort(members.begin(), members.end(), [](const AbstractClassRep* a, const AbstractClassRep* b) {
            return Platform::strcmp(a->mClassName, b->mClassName) < 0;
         });
         classTable[group][type] = new AbstractClassRep*[members.size()];
         for (U32 i = 0; i < members.size(); i++)
         {
            classTable[group][type][i] = members[i];
            members[i]->mClassId[group] = S32(i);
         }
         classBitSize[group][type] = bitsForClassIds(members.size());
      }
   }
   initialized = true;
}

//------------------------------------------------------------------------------
// ConsoleObject and field registration

const char* ConsoleObject::getClassName() const
{
   AbstractClassRep* rep = getClassRep();
   return rep ? rep->getClassName() : "";
}

const AbstractClassRep::FieldList& ConsoleObject::getFieldList() const
{
   static const AbstractClassRep::FieldList noFields;
   AbstractClassRep* rep = getClassRep();
   return rep ? rep->getFieldList() : noFields;
}

namespace
{
const char* internOrNull(const char* text)
{
   return text ? StringTable->insert(text) : nullptr;
}

/// The marker name of a group: blanks become "_", then the suffix.
StringTableEntry groupMarkerName(const char* groupName, const char* suffix)
{
   Vector<char> name;
   for (const char* c = groupName; *c; c++)
      name.push_back(*c == ' ' ? '_' : *c);
   for (const char* c = suffix; *c; c++)
      name.push_back(*c);
   name.push_back(0);
   return StringTable->insert(name.address());
}
}

void ConsoleObject::addField(const char* fieldName, S32 fieldType, dsize_t fieldOffset, S32 elementCount,
                             const EnumTable* table, const char* fieldDocs)
{
   AbstractClassRep::Field field;
   field.pFieldname = StringTable->insert(fieldName);
   field.pFieldDocs = internOrNull(fieldDocs);
   field.type = fieldType;
   field.offset = U32(fieldOffset);
   field.elementCount = elementCount;
   field.table = table;
   AbstractClassRep::fieldRegistry().push_back(field);
}

void ConsoleObject::addField(const char* fieldName, S32 fieldType, dsize_t fieldOffset, const char* fieldDocs)
{
   addField(fieldName, fieldType, fieldOffset, 1, nullptr, fieldDocs);
}

void ConsoleObject::addFieldV(const char* fieldName, S32 fieldType, dsize_t fieldOffset, TypeValidator* validator,
                              const char* fieldDocs)
{
   addField(fieldName, fieldType, fieldOffset, 1, nullptr, fieldDocs);
   AbstractClassRep::fieldRegistry().back().validator = validator;
}

void ConsoleObject::addDeprecatedField(const char* fieldName)
{
   AbstractClassRep::Field field;
   field.pFieldname = StringTable->insert(fieldName);
   field.type = AbstractClassRep::DeprecatedFieldType;
   AbstractClassRep::fieldRegistry().push_back(field);
}

void ConsoleObject::addGroup(const char* groupName, const char* groupDocs)
{
   AbstractClassRep::Field field;
   field.pFieldname = groupMarkerName(groupName, "_begingroup");
   field.pGroupname = StringTable->insert(groupName);
   field.pFieldDocs = internOrNull(groupDocs);
   field.type = AbstractClassRep::StartGroupFieldType;
   AbstractClassRep::fieldRegistry().push_back(field);
}

void ConsoleObject::endGroup(const char* groupName)
{
   AbstractClassRep::Field field;
   field.pFieldname = groupMarkerName(groupName, "_endgroup");
   field.pGroupname = StringTable->insert(groupName);
   field.type = AbstractClassRep::EndGroupFieldType;
   AbstractClassRep::fieldRegistry().push_back(field);
}
