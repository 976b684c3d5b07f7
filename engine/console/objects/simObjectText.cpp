// SimObject as text: the object script that write() and save() produce, and the
// console dump of fields and methods.
#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simScriptText.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

/// "name" for a plain field, "name[index]" for an element of an array field.
void appendFieldLabel(ScriptTextLine& line, const AbstractClassRep::Field& field, S32 index)
{
   if (field.elementCount == 1)
      line.append(field.pFieldname);
   else
      line.appendFormat("%s[%d]", field.pFieldname, index);
}

/// When value lies under root (compared without letter case), writes the marker
/// and the value from the root's last character on; roots end with "/", so
/// "game/art/x.png" under "game/" becomes "~/art/x.png".
bool appendRelativeTo(ScriptTextLine& line, const std::string& root, const char* marker, const char* value)
{
   // An empty root has to be refused here: comparing zero characters would match every value, and
   // the append below would then start one character before the value.
   if (root.empty() || Platform::strnicmp(value, root.c_str(), root.size()) != 0)
      return false;
   line.append(marker);
   line.appendEscaped(value + root.size() - 1);
   return true;
}
} // namespace

// Opens the block that write() closes with "};". An object without a name gives empty parentheses,
// as in "new SimObject() {".
void SimObject::writeHeader(Stream& stream, U32 tabStop)
{
   ScriptTextLine line;
   line.indent(tabStop);
   line.appendFormat("new %s(", getClassName());
   if (mObjectName)
      line.appendName(mObjectName);
   line.append(") {\r\n");
   line.writeTo(stream);
}

void SimObject::write(Stream& stream, U32 tabStop, U32 flags)
{
   if ((flags & SelectedOnly) && !isSelected())
      return;
   writeHeader(stream, tabStop);
   // Fields go one level deeper than the header and the closing brace, which share tabStop.
   writeFields(stream, tabStop + 1);
   ScriptTextLine line;
   line.indent(tabStop);
   line.append("};\r\n");
   line.writeTo(stream);
}

void SimObject::writeFields(Stream& stream, U32 tabStop)
{
   // save() sets both roots from the file name just before it calls write() and empties them
   // afterwards. Saving to "game/ui/a.gui" gives "game/ui/" and "game/", so a file name field
   // holding "game/ui/x.png" is written as "./x.png" and one holding "game/art/x.png" as
   // "~/art/x.png". With both roots empty, file names are written in full.
   const std::string docRoot = Con::getVariable("$DocRoot");
   const std::string modRoot = Con::getVariable("$ModRoot");
   const AbstractClassRep* rep = getClassRep();
   ScriptTextLine line;
   for (const AbstractClassRep::Field& field : rep->getFieldList())
   {
      if (isFieldMarker(field))
         continue;
      for (S32 index = 0; index < field.elementCount; index++)
      {
         // The value is fetched as text, one array element at a time. An empty element leaves no
         // line in the output, and the other elements keep their own index in the label.
         const char* value = Con::getData(field.type, (U8*)this + field.offset, index, field.table, field.flag);
         if (!value || !*value)
            continue;
         line.clear();
         line.indent(tabStop);
         appendFieldLabel(line, field, index);
         line.append(" = \"");
         // The document root is tried first because it lies under the mod root, which would match
         // as well and give the longer form. A failed attempt appends nothing, so the full value
         // can still follow the opening quote.
         if (field.type != TypeFilename ||
             (!appendRelativeTo(line, docRoot, ".", value) && !appendRelativeTo(line, modRoot, "~", value)))
            line.appendEscaped(value);
         line.append("\";\r\n");
         line.writeTo(stream);
      }
   }
   // Dynamic fields follow the declared ones; an object may have no dictionary at all.
   if (mFieldDictionary)
      mFieldDictionary->writeFields(this, stream, tabStop);
}

//------------------------------------------------------------------------------

void SimObject::dump()
{
   // Prints to the console in three parts: declared fields, dynamic fields, then methods. Values
   // are escaped as in writeFields, but file names are not shortened against the roots.
   const AbstractClassRep* rep = getClassRep();
   ScriptTextLine line;

   Con::printf("Member Fields:");
   std::vector<const AbstractClassRep::Field*> fields;
   for (const AbstractClassRep::Field& field : rep->getFieldList())
      if (!isFieldMarker(field))
         fields.push_back(&field);
   // Sorting ignores letter case and is stable, so names differing only in case keep their order
   // from the field list.
   std::stable_sort(fields.begin(), fields.end(), [](const AbstractClassRep::Field* a, const AbstractClassRep::Field* b) {
      return Platform::stricmp(a->pFieldname, b->pFieldname) < 0;
   });
   for (const AbstractClassRep::Field* field : fields)
   {
      for (S32 index = 0; index < field->elementCount; index++)
      {
         const char* value = Con::getData(field->type, (U8*)this + field->offset, index, field->table, field->flag);
         if (!value || !*value)
            continue;
         line.clear();
         line.append("  ");
         appendFieldLabel(line, *field, index);
         line.append(" = \"");
         line.appendEscaped(value);
         // The line is passed as an argument rather than as the format, so a percent sign in a
         // value prints as it is. The format adds the closing quote.
         Con::printf("%s\"", line.c_str());
      }
   }

   Con::printf("Tagged Fields:");
   if (mFieldDictionary)
   {
      std::vector<const DynamicFieldDictionary::Entry*> entries;
      // Entries whose name the class has registered as a field are left out, so this part lists
      // only names added to the object itself.
      for (DynamicFieldDictionary::Iterator it(mFieldDictionary); *it; ++it)
         if (!isRegisteredFieldName(rep, it->slotName))
            entries.push_back(*it);
      std::stable_sort(entries.begin(), entries.end(),
                       [](const DynamicFieldDictionary::Entry* a, const DynamicFieldDictionary::Entry* b) {
                          return Platform::stricmp(a->slotName, b->slotName) < 0;
                       });
      for (const DynamicFieldDictionary::Entry* entry : entries)
      {
         line.clear();
         line.append("  ");
         line.append(entry->slotName);
         line.append(" = \"");
         line.appendEscaped(entry->text());
         Con::printf("%s\"", line.c_str());
      }
   }

   Con::printf("Methods:");
   if (mNameSpace)
   {
      // Methods are printed in the order getEntryList gives them, without the sorting used for
      // fields; one without usage text shows nothing after the dash.
      Vector<Namespace::Entry*> methods;
      mNameSpace->getEntryList(&methods);
      for (Namespace::Entry* entry : methods)
         Con::printf("  %s() - %s", entry->mFunctionName, entry->mUsage ? entry->mUsage : "");
   }
}
