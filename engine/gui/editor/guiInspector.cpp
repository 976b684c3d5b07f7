/*
 * Shows an object's fields as a form, with a pane per field group and a row per value, and writes
 * edits back. inspect() rebuilds the form when the object or its dynamic fields changed, else it
 * refreshes the editors; apply() copies the editors' texts to the object. Groups and entries tie a
 * row to a class field by index or to a dynamic field by name. These steps can run script that
 * deletes the object, the controls or the inspector, so the code tests them again afterwards, and
 * mBuildingForm turns away nested calls during a build.
 */
#include "gui/editor/guiInspector.h"

#include "console/consoleTypes.h"
#include "console/objects/simDeferredDelete.h"
#include "console/objects/simFieldDictionary.h"
#include "console/script/lexer.h"
#include "core/stringTable.h"
#include "gui/containers/guiControlArrayControl.h"
#include "gui/containers/guiPaneCtrl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiPopUpCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(GuiInspector);

namespace
{
// Stands for an empty reference in the drop-downs. It is display text: apply() writes an empty
// string when this entry is chosen.
const char* const kNullEntry = "<NULL>";

/// Console types that reference datablocks, with the datablock class each lists
/// (null: no such class is registered, the list holds only "<NULL>").
struct DatablockType
{
   S32 type;
   const char* className;
};
const DatablockType kDatablockTypes[] = {
   {25, nullptr}, {26, nullptr}, {27, nullptr}, {28, nullptr}, {29, nullptr}, {31, nullptr},
   {TypeAudioDescriptionPtr, "AudioDescription"},  {TypeAudioProfilePtr, "AudioProfile"},
   {35, nullptr}, {36, nullptr}, {38, nullptr}, {39, nullptr},
};

// Also decides the kind of editor: a type listed with a null class still gets a drop-down, while a
// null result here leads to a text field.
const DatablockType* datablockType(S32 type)
{
   for (const DatablockType& entry : kDatablockTypes)
   {
      if (entry.type == type)
         return &entry;
   }
   return nullptr;
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
   // Longer results are cut to 511 characters. Field values do not pass through here; they go to
   // the controls as strings.
   char buffer[512];
   va_list args;
   va_start(args, pattern);
   std::vsnprintf(buffer, sizeof(buffer), pattern, args);
   va_end(args);
   return buffer;
}

std::string expandEscapes(const char* text)
{
   if (!text)
      return std::string();
   // Leaves room for four output characters per input character and the terminator, so a text of 3
   // gets 13 bytes. The resize then cuts the string to what was written.
   std::string out(std::strlen(text) * 4 + 1, '\0');
   expandEscapeString(out.data(), text);
   out.resize(std::strlen(out.c_str()));
   return out;
}

std::string collapseEscapes(const char* text)
{
   std::string out(text ? text : "");
   // The text is rewritten in place. Pushing the terminator makes it part of the string's own
   // contents, so the rewriting may move it; the resize drops it again.
   out.push_back('\0');
   collapseEscapeString(out.data());
   out.resize(std::strlen(out.c_str()));
   return out;
}

/// A control of class T with its fields set by name, registered (null when that fails).
template <class T>
T* newControl(std::initializer_list<std::pair<const char*, std::string>> fields, const char* name = nullptr)
{
   T* control = new T;
   // Like controls that script creates, the form's controls show their fields by name.
   control->setModStaticFields(true);
   // Fields are set before registration, so the control already has its profile, text and extent
   // when it is added to the simulation.
   for (const auto& field : fields)
      control->setStaticField(field.first, field.second.c_str());
   if (!(name ? control->registerObject(name) : control->registerObject()))
   {
      // A control that failed to register is not known to the simulation, so it is deleted
      // directly and not through deleteObject().
      delete control;
      return nullptr;
   }
   return control;
}

/// Names sorted as the drop-downs list them: descending, letter case ignored.
void sortNamesDescending(std::vector<const char*>& names)
{
   // The strict comparison matters: names that differ just in case must compare as neither before
   // the other, or std::sort's ordering rule is broken.
   std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return Platform::stricmp(a, b) > 0; });
}

/// The named members of a set whose class is (or derives from) the class named.
std::vector<const char*> namedMembers(SimSet* set, const char* className)
{
   std::vector<const char*> names;
   AbstractClassRep* base = className ? AbstractClassRep::findClassRep(className) : nullptr;
   // A missing set or an unregistered class gives an empty list, which leaves the drop-down with
   // its "<NULL>" entry alone.
   if (!set || !base)
      return names;
   for (SimObject* object : *set)
   {
      const char* name = object->getName();
      // Objects without a name are left out, since the drop-down hands the chosen name back as the
      // field's value.
      if (name && *name && object->getClassRep() && object->getClassRep()->isClass(base))
         names.push_back(name);
   }
   sortNamesDescending(names);
   return names;
}

GuiPopUpMenuCtrl* newNamedObjectMenu(const std::string& value, const std::vector<const char*>& names)
{
   GuiPopUpMenuCtrl* menu =
      newControl<GuiPopUpMenuCtrl>({{"profile", "GuiPopUpMenuProfile"}, {"text", value.empty() ? kNullEntry : value}});
   if (!menu)
      return nullptr;
   // The id -1 marks the null entry, and apply() recognises it by that id. The named entries share
   // id 0, because their text is what gets written.
   menu->appendEntry(kNullEntry, -1, 0);
   for (const char* name : names)
      menu->appendEntry(name, 0, 0);
   return menu;
}

bool isProfileOrDatablockType(S32 type)
{
   return type == TypeGuiProfile || datablockType(type);
}
} // namespace

GuiInspector::GuiInspector() : mBuildingForm(false), mFormClass(nullptr), mDynamicFieldStamp(0), mEntryHeight(18), mEntrySpacing(1) {}

void GuiInspector::initPersistFields()
{
   Parent::initPersistFields();
   addField("entryHeight", TypeS32, Offset(mEntryHeight, GuiInspector));
   addField("entrySpacing", TypeS32, Offset(mEntrySpacing, GuiInspector));
}

void GuiInspector::onRemove()
{
   // The target is cleared first, so a refresh reached through the teardown stops at its null
   // test. Collapse states are not saved on this path; inspect() saves them when it replaces a
   // form.
   mTarget = nullptr;
   destroyForm(false);
   Parent::onRemove();
}

void GuiInspector::write(Stream& stream, U32 tabStop, U32 flags)
{
   // Calls SimObject's version directly, past the one that writes a set's members, so the
   // generated form controls are not saved with the inspector.
   SimObject::write(stream, tabStop, flags);
}

bool GuiInspector::isPlainIdentifier(const char* name)
{
   if (!name || !*name)
      return false;
   for (const char* c = name; *c; c++)
   {
      // The cast is needed because std::isalnum is undefined for negative values, which a plain
      // char above 127 can have. Empty and null names were refused before.
      if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
         return false;
   }
   return true;
}

const AbstractClassRep::Field& GuiInspector::fieldOf(const Entry& entry) const
{
   // Valid just for entries of class fields, and with the class the form was built for: the index
   // means nothing in another class's list.
   return mFormClass->getFieldList()[entry.fieldIndex];
}

std::string GuiInspector::fieldValue(const Entry& entry) const
{
   SimObject* target = mTarget;
   if (!target)
      return std::string();
   if (entry.dynamic)
   {
      DynamicFieldDictionary* fields = target->getFieldDictionary();
      // An object without a dictionary gives null here, which expandEscapes() turns into an empty
      // string.
      return expandEscapes(fields ? fields->getFieldValue(entry.dynamicName) : nullptr);
   }
   const AbstractClassRep::Field& field = fieldOf(entry);
   // A class field is read straight from the object's memory at the field's offset, with the
   // element index choosing within an array. Escaping the text lets line breaks and the like
   // appear in a one-line editor; apply() undoes it.
   const char* text = Con::getData(field.type, reinterpret_cast<U8*>(target) + field.offset, entry.elementIndex,
                                   field.table, field.flag);
   return expandEscapes(text);
}

//------------------------------------------------------------------------------
// Inspecting

void GuiInspector::inspect(SimObject* object)
{
   if (mBuildingForm)
      return;
   // Later steps ask alive() of this inspector after callbacks that may have deleted it, so its
   // memory has to last until the call ends.
   SimDeferredDelete::Scope deferFrees;
   SimObject* current = mTarget;
   bool rebuild = object != current;
   if (!rebuild && object)
   {
      DynamicFieldDictionary* fields = object->getFieldDictionary();
      // The same object needs a new form once dynamic fields were added or removed. The "Add..."
      // button relies on this: it adds a field and then inspects the same object again.
      rebuild = fields && fields->getChangeCount() != mDynamicFieldStamp;
   }
   if (rebuild)
   {
      // The old form goes while mTarget still names the old object, because destroyForm() saves
      // the collapse states just when there is a target.
      destroyForm(true);
      mTarget = object;
      buildForm();
      // The target is read again, as building may have run script that deleted it. The stamp lets
      // the next inspect() of an unchanged object settle for a refresh.
      if (SimObject* target = mTarget; target && target->getFieldDictionary())
         mDynamicFieldStamp = target->getFieldDictionary()->getChangeCount();
      return;
   }
   // Refreshing wakes editors, which runs script: walk a copy.
   std::vector<Entry> entries;
   for (const Group& group : mGroups)
      entries.insert(entries.end(), group.entries.begin(), group.entries.end());
   for (const Entry& entry : entries)
   {
      if (!alive() || !mTarget)
         return;
      updateEditorValue(entry);
   }
}

void GuiInspector::buildGroups()
{
   SimObject* target = mTarget;
   AbstractClassRep* rep = target->getClassRep();
   mFormClass = rep;
   const AbstractClassRep::FieldList& fields = rep->getFieldList();
   Group* current = nullptr;
   // The group list is filled before any control holds a pointer into it.
   mGroups.reserve(fields.size() + 2);
   auto findGroup = [this](const char* name) -> Group* {
      for (Group& group : mGroups)
      {
         if (Platform::stricmp(group.name, name) == 0)
            return &group;
      }
      return nullptr;
   };
   for (U32 i = 0; i < fields.size(); i++)
   {
      const AbstractClassRep::Field& field = fields[i];
      if (field.type == AbstractClassRep::DeprecatedFieldType)
         continue;
      if (field.type == AbstractClassRep::StartGroupFieldType)
      {
         // A group name met again, in whatever letter case, continues the earlier group, so a
         // derived class can add fields to a group its base class began.
         current = findGroup(field.pGroupname);
         if (!current)
         {
            mGroups.push_back(Group());
            current = &mGroups.back();
            current->name = StringTable->insert(field.pGroupname);
         }
         // This is the index of the group's start marker in the field list, where destroyForm()
         // later stores the collapse state. For a repeated group the last marker counts, for
         // reading and for storing.
         current->firstFieldIndex = i;
         current->collapsed = field.groupCollapsed;
         current->dynamic = false;
         continue;
      }
      if (field.type == AbstractClassRep::EndGroupFieldType)
      {
         // Groups do not nest: after an end marker, fields go to "General" until the next start
         // marker.
         current = nullptr;
         continue;
      }
      if (!current)
      {
         current = findGroup("General");
         if (!current)
         {
            mGroups.push_back(Group());
            current = &mGroups.back();
            current->name = StringTable->insert("General");
            // A group made here has no start marker, and the flag tells destroyForm() that there
            // is no place to store its collapse state.
            current->general = true;
         }
      }
      // An array field gets one row per element: a count of 3 makes three entries with the same
      // field index and elements 0, 1 and 2.
      for (S32 element = 0; element < field.elementCount; element++)
      {
         Entry entry;
         entry.elementIndex = element;
         entry.fieldIndex = S32(i);
         current->entries.push_back(entry);
      }
   }
   // Appended last and even when the object has no dynamic fields, because this group carries the
   // "Add..." button.
   mGroups.push_back(Group());
   Group& dynamicGroup = mGroups.back();
   dynamicGroup.name = StringTable->insert("Dynamic Fields");
   dynamicGroup.dynamic = true;
   dynamicGroup.collapsed = rep->dynamicFieldsCollapsed;
   if (DynamicFieldDictionary* dictionary = target->getFieldDictionary())
   {
      for (DynamicFieldDictionary::Iterator it(dictionary); *it; ++it)
      {
         Entry entry;
         entry.dynamic = true;
         entry.dynamicName = it->slotName;
         dynamicGroup.entries.push_back(entry);
      }
   }
}

void GuiInspector::buildForm()
{
   if (!mTarget || !mTarget->getClassRep())
      return;
   buildGroups();
   // While this is set, inspect(), apply() and destroyForm() return at once. Script run by the new
   // controls thus cannot change mGroups while buildControls() walks it by reference.
   mBuildingForm = true;
   buildControls();
   mBuildingForm = false;
   // Deleted by a callback meanwhile: the form goes with it.
   if (!alive())
      mGroups.clear();
}

void GuiInspector::buildControls()
{
   const S32 r = mEntryHeight;
   GuiControl* header = newControl<GuiControl>({{"extent", format("100 %d", r)}});
   if (!header)
      return;
   const S32 id = S32(getId());
   const char* captions[] = {"Expand All", "Collapse All"};
   // The inspector's id is written into the command, so a click on the first button of inspector
   // 1234 runs "1234.expandAll();".
   const char* commands[] = {"%d.expandAll();", "%d.collapseAll();"};
   for (S32 i = 0; i < 2; i++)
   {
      GuiButtonCtrl* button = newControl<GuiButtonCtrl>({{"profile", "GuiButtonProfile"},
                                                         {"text", captions[i]},
                                                         {"position", format("%d 0", 50 * i)},
                                                         {"extent", format("50 %d", r)},
                                                         {"horizSizing", "relative"},
                                                         {"vertSizing", "relative"}});
      if (!button)
         continue;
      button->setCommand(format(commands[i], id).c_str());
      header->addObject(button);
   }
   addObject(header);
   for (U32 i = 0; i < mGroups.size() && alive(); i++)
      buildGroupControls(mGroups[i]);
}

void GuiInspector::buildGroupControls(Group& group)
{
   const S32 r = mEntryHeight, s = mEntrySpacing, w = getExtent().x;
   // One row more than there are entries, and another for the "Add..." row of the dynamic group.
   // With height 18, spacing 1 and 4 entries that is 19 * 5 = 95, or 114 for the dynamic group.
   const S32 h = (r + s) * S32(group.entries.size() + 1) + (group.dynamic ? r + s : 0);
   GuiPaneControl* pane = newControl<GuiPaneControl>({{"profile", "GuiPaneProfile"}, {"caption", group.name}});
   if (!pane)
      return;
   pane->resize(pane->getPosition(), Point2I(w, h));
   group.pane = pane;
   // The two columns are filled in the order children are added, so label and editor must
   // alternate; a row that adds just one of them shifts the rows below it.
   GuiControlArrayControl* grid = newControl<GuiControlArrayControl>({{"colCount", "2"},
                                                                      {"colSizes", "70 -1"},
                                                                      {"rowSize", format("%d", r)},
                                                                      {"rowSpacing", format("%d", s)}});
   if (!grid)
      return;
   grid->resize(grid->getPosition(), Point2I(w, h));
   pane->addObject(grid);

   for (Entry& entry : group.entries)
   {
      if (!alive())
         return;
      if (entry.dynamic)
      {
         addDynamicRow(grid, entry);
         continue;
      }
      const AbstractClassRep::Field& field = fieldOf(entry);
      // A single value is labelled " scale", an element of an array " scale[2]".
      const std::string label = field.elementCount < 2 ? format(" %s", field.pFieldname)
                                                       : format(" %s[%d]", field.pFieldname, entry.elementIndex);
      if (GuiTextCtrl* text = newControl<GuiTextCtrl>({{"profile", "GuiTextProfile"}, {"text", label}}))
         grid->addObject(text);
      if (GuiControl* editor = buildFieldEditor(entry))
      {
         entry.editor = editor;
         grid->addObject(editor);
      }
   }
   if (group.dynamic)
   {
      // An empty control fills the label column, so that the button lands in the editor column.
      if (GuiControl* spacer = newControl<GuiControl>({}))
         grid->addObject(spacer);
      if (GuiButtonCtrl* add = newControl<GuiButtonCtrl>({{"profile", "GuiButtonProfile"}, {"text", "Add..."}}))
      {
         const S32 id = S32(getId()), object = mTarget ? S32(mTarget->getId()) : 0;
         add->setCommand(format("%d.addDynamicField(%d); %d.inspect(%d);", id, object, id, object).c_str());
         grid->addObject(add);
      }
   }
   addObject(pane);
   // Adding the pane may run script that deletes it, so it is fetched again through the group
   // instead of using the local pointer.
   if (GuiPaneControl* added = dynamic_cast<GuiPaneControl*>(group.pane.getObject()))
      added->setCollapsed(group.collapsed);
}

void GuiInspector::addDynamicRow(GuiControl* grid, Entry& entry)
{
   const S32 r = mEntryHeight;
   if (GuiTextCtrl* text = newControl<GuiTextCtrl>({{"profile", "GuiTextProfile"}, {"text", entry.dynamicName}}))
      grid->addObject(text);
   // A grid cell takes one child, so the delete button and the text field share a holder.
   GuiControl* holder = newControl<GuiControl>({{"profile", "GuiDefaultProfile"}, {"extent", format("140 %d", r)}});
   if (!holder)
      return;
   GuiBitmapButtonCtrl* remove = newControl<GuiBitmapButtonCtrl>({{"profile", "GuiDefaultProfile"},
                                                                  {"bitmap", "common/ui/inspector_delete"},
                                                                  {"text", "X"},
                                                                  {"position", "2 1"},
                                                                  {"extent", "16 16"},
                                                                  {"horizSizing", "right"},
                                                                  {"vertSizing", "center"}});
   if (remove)
   {
      // The field name becomes script text: only a plain identifier may.
      if (isPlainIdentifier(entry.dynamicName) && mTarget)
      {
         // For object 1500, field speed and inspector 1234 the command is 1500.speed =
         // "";1234.inspect(1500); where the empty value removes the field and the inspection
         // rebuilds the form. With another kind of name the button appears without a command.
         const S32 object = S32(mTarget->getId()), id = S32(getId());
         remove->setCommand(
            format("%d.%s = \"\";%d.inspect(%d);", object, entry.dynamicName, id, object).c_str());
      }
      holder->addObject(remove);
   }
   GuiTextEditCtrl* edit = newControl<GuiTextEditCtrl>({{"minExtent", "5 5"},
                                                         {"profile", "GuiInspectorTextEditProfile"},
                                                         {"position", "22 1"},
                                                         {"extent", format("111 %d", r - 2)},
                                                         {"horizSizing", "width"},
                                                         {"vertSizing", "center"},
                                                         {"text", fieldValue(entry)}});
   if (edit)
   {
      entry.editor = edit;
      holder->addObject(edit);
   }
   grid->addObject(holder);
}

GuiControl* GuiInspector::buildFieldEditor(const Entry& entry)
{
   const AbstractClassRep::Field& field = fieldOf(entry);
   const std::string value = fieldValue(entry);
   GuiControl* editor = nullptr;
   // The field's type picks the editor: a check box for flags, a drop-down for enums, profiles and
   // datablocks, and a text field for the rest.
   if (field.type == TypeBool || field.type == TypeFlag)
   {
      GuiCheckBoxCtrl* box = newControl<GuiCheckBoxCtrl>({{"profile", "GuiCheckBoxProfile"}, {"text", ""}});
      if (box)
         box->setScriptValue(value.c_str());
      editor = box;
   }
   else if (field.type == TypeEnum)
   {
      GuiPopUpMenuCtrl* menu = newControl<GuiPopUpMenuCtrl>({{"profile", "GuiPopUpMenuProfile"}, {"text", value}});
      if (menu && field.table)
      {
         // The entries carry the enum's labels and numbers. Without a table the menu shows the
         // current value and has nothing to choose from.
         for (S32 i = 0; i < field.table->size; i++)
            menu->appendEntry(field.table->table[i].label, field.table->table[i].index, 0);
      }
      editor = menu;
   }
   else if (field.type == TypeGuiProfile)
   {
      SimSet* profiles = nullptr;
      // If the group is not found, profiles stays null and the list holds just "<NULL>".
      Sim::findObject("GuiDataGroup", profiles);
      editor = newNamedObjectMenu(value, namedMembers(profiles, "GuiControlProfile"));
   }
   else if (const DatablockType* datablocks = datablockType(field.type))
      editor = newNamedObjectMenu(value, namedMembers(Sim::getDataBlockGroup(), datablocks->className));
   else
      editor = newControl<GuiTextEditCtrl>({{"profile", "GuiInspectorTextEditProfile"}, {"text", value}});
   if (editor)
   {
      SimObject* target = mTarget;
      // The name is made of object id, field name, type code and element: object 1500, field
      // scale, type code 7 and element 2 give "Inspector1500_scale7_2". The element number keeps
      // the editors of one array apart.
      editor->assignName(format("Inspector%d_%s%d_%d", S32(target ? target->getId() : 0), field.pFieldname,
                                field.type, entry.elementIndex)
                            .c_str());
   }
   return editor;
}

void GuiInspector::updateEditorValue(const Entry& entry)
{
   GuiControl* editor = entry.editor;
   if (!editor)
      return;
   // Tracks the editor across the calls below, since the plain pointer would not show that script
   // deleted it.
   SimObjectPtr<GuiControl> held = editor;
   editor->inspectPreApply();
   // The editor's sleep runs script.
   if (held.isNull() || !mTarget)
      return;
   const std::string value = fieldValue(entry);
   // A dynamic entry has no class field to ask, so it counts as a string and fieldOf() is not
   // called for it.
   const S32 type = entry.dynamic ? TypeString : fieldOf(entry).type;
   // A check box takes its state as a script value; the other editors show the value through their
   // text field.
   if (!entry.dynamic && (type == TypeBool || type == TypeFlag))
      held->setScriptValue(value.c_str());
   else if (!entry.dynamic && isProfileOrDatablockType(type))
      held->setStaticField("text", value.empty() ? kNullEntry : value.c_str());
   else
      held->setStaticField("text", value.c_str());
   if (!held.isNull())
      held->inspectPostApply();
}

//------------------------------------------------------------------------------
// Applying

void GuiInspector::apply(const char* newName)
{
   if (mBuildingForm)
      return;
   SimDeferredDelete::Scope deferFrees;
   SimObject* target = mTarget;
   if (!target)
   {
      destroyForm(false);
      return;
   }
   const char* name = StringTable->insert(newName ? newName : "");
   // An empty name leaves the object's present name alone, so this method cannot clear a name.
   if (*name)
      target->assignName(name);
   // Hooks, writes and the editors' wakes run script that may delete the object, the
   // editors or the inspector, or build a new form: work from a copy, check each step.
   std::vector<Entry> entries;
   for (const Group& group : mGroups)
      entries.insert(entries.end(), group.entries.begin(), group.entries.end());
   // Remembered because script may start inspecting an object of another class meanwhile. The
   // copied entries' field indices would then point into the wrong field list, so the loop stops.
   AbstractClassRep* formClass = mFormClass;
   target->inspectPreApply();
   for (const Entry& entry : entries)
   {
      if (!alive() || !mTarget || mFormClass != formClass)
         return;
      target = mTarget;
      GuiControl* editor = entry.editor;
      // An editor that script deleted, or that could not be created, costs just its own field; the
      // remaining ones are still applied.
      if (!editor)
      {
         Con::warnf("Lost edit control!");
         continue;
      }
      if (entry.dynamic)
      {
         // Undoes the escaping done by fieldValue(), so a typed \n is stored as a line break.
         const std::string text = collapseEscapes(editor->getScriptValue());
         if (DynamicFieldDictionary* fields = target->getFieldDictionary())
            fields->setFieldValue(entry.dynamicName, text.c_str());
      }
      else
      {
         GuiPopUpMenuCtrl* menu = dynamic_cast<GuiPopUpMenuCtrl*>(editor);
         // The null entry is known by its id -1 and stored as an empty string, so the text
         // "<NULL>" does not reach the object when that entry is chosen.
         const bool nullChosen = menu && menu->getSelectedIndex() >= 0 &&
                                 menu->getEntry(menu->getSelectedIndex()).id == -1;
         const std::string text = collapseEscapes(nullChosen ? "" : editor->getScriptValue());
         const char* fieldName = fieldOf(entry).pFieldname;
         char index[16];
         std::snprintf(index, sizeof(index), "%d", entry.elementIndex);
         const char* current = target->getDataField(fieldName, index);
         // Writing just the values that differ spares untouched fields the side effects of being
         // set.
         if (!current || std::strcmp(current, text.c_str()) != 0)
            target->setDataField(fieldName, index, text.c_str());
      }
      if (!alive() || !mTarget)
         return;
      // Shows what the object really holds now, which may differ from what was typed if setting
      // the field changed or refused the value.
      updateEditorValue(entry);
   }
   if (alive() && mTarget)
      mTarget->inspectPostApply();
}

//------------------------------------------------------------------------------
// Tearing down and panes

void GuiInspector::destroyForm(bool saveCollapseState)
{
   // The inspector deleted while it builds: buildForm drops the groups afterwards.
   if (mBuildingForm)
      return;
   SimDeferredDelete::Scope deferFrees;
   // The states belong to the class the form was built for, not to a newly
   // inspected object's class.
   if (saveCollapseState && mTarget && mFormClass)
   {
      const AbstractClassRep::FieldList& fields = mFormClass->getFieldList();
      for (const Group& group : mGroups)
      {
         // A pane that script deleted gives null here, and the group's stored state then stays as
         // it was.
         GuiPaneControl* pane = dynamic_cast<GuiPaneControl*>(group.pane.getObject());
         if (!pane)
         {
            Con::warnf("No pane control found!");
            continue;
         }
         // Dynamic fields have no start marker in the field list, so their state is kept on the
         // class itself. Objects of one class therefore share the collapse states.
         if (group.dynamic)
            mFormClass->dynamicFieldsCollapsed = pane->isCollapsed();
         else if (group.general)
            continue;
         else if (group.firstFieldIndex >= fields.size())
            Con::errorf("Invalid field id!");
         else
            fields[group.firstFieldIndex].groupCollapsed = pane->isCollapsed();
      }
   }
   // Emptied before the controls are deleted, so script run by the deletions finds no entries that
   // refer to them.
   mGroups.clear();
   // Deleting a child changes the set being walked and may take other children along, so the loop
   // below walks a copy whose references become null for those.
   Vector<SimObjectPtr<SimObject>> children;
   for (SimObject* child : *this)
      children.push_back(child);
   for (SimObject* child : children)
   {
      if (child && !child->isDeleted())
         child->deleteObject();
   }
}

void GuiInspector::setAllCollapsed(bool collapsed)
{
   // Works on a copy, so script run by a collapsing pane may rebuild the form without disturbing
   // the loop. A pane deleted on the way reads as null, fails the cast and is skipped.
   std::vector<SimObjectPtr<GuiControl>> panes;
   for (const Group& group : mGroups)
      panes.push_back(group.pane);
   for (GuiControl* control : panes)
   {
      if (GuiPaneControl* pane = dynamic_cast<GuiPaneControl*>(control))
         pane->setCollapsed(collapsed);
   }
}
