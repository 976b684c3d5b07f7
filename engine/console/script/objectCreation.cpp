// The rare paths of object creation; the steps the dispatch loop inlines are in objectCreation.h.
#include "console/script/objectCreationRarePaths.h"
#include "console/script/codeBlock.h"
#include "console/core/consoleInternal.h"
#include "core/stringTable.h"

namespace ObjectCreation
{
SimObject* redeclaredDataBlock(const char* className, const char* objectName, bool* settled)
{
   *settled = false;
   SimObject* existing = Sim::getDataBlockGroup()->findChildByName(StringTable->insert(objectName));
   if (!existing)
      return nullptr;
   *settled = true;
   if (Platform::stricmp(existing->getClassName(), className) == 0)
      return existing;
   Con::errorf("Cannot re-declare data block %s with a different class.", objectName);
   return nullptr;
}

void copyParentFields(CodeBlock* block, U32 instructionIp, SimObject* object, StringTableEntry parentName,
                      const char* className)
{
   if (SimObject* parent = Sim::findObject(parentName))
      object->assignFieldsFrom(parent);
   else
      Con::warnf("%s: Unable to find parent object %s for %s.", block->getFileLine(instructionIp), parentName,
                 className);
}

/// Objects are made by the thousand and the variable is mostly never set: its entry, or that
/// it has none, is kept until a variable is added or deleted.
const char* instantGroupText()
{
   static const InternedText instantGroupName("$instantGroup");
   static U64 serial = ~U64(0);
   static VariableDictionary::Entry* entry = nullptr;
   if (serial != VariableDictionary::membershipSerial())
   {
      entry = gEvalState.globalVars.lookup(instantGroupName.get());
      serial = VariableDictionary::membershipSerial();
   }
   if (entry)
      return entry->getStringValue();
   return gWarnUndefinedScriptVariables ? gEvalState.globalVars.getVariable(instantGroupName.get()) : "";
}
} // namespace ObjectCreation
