#pragma once
// The object inspector: a form of one object's fields, one collapsible pane per field
// group with a name and an editor per field element, a last pane for the dynamic
// fields with delete buttons and "Add...". Editors are chosen by console type (check
// boxes, drop-downs for enumerations, profiles and datablocks, text edits otherwise).
// Nothing is written to the object until apply.
//
// The inspected object and the generated editors are weak references: script may
// delete any of them, also while apply runs.
#include "gui/containers/guiStackCtrl.h"

#include <string>
#include <vector>

class GuiInspector : public GuiStackControl
{
   typedef GuiStackControl Parent;

public:
   GuiInspector();
   static void initPersistFields();

   void onRemove() override;
   /// Written as a plain object: the generated form is not part of a saved GUI.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;

   /// Shows the object: a new form for another object or changed dynamic fields,
   /// otherwise the editors only take the current values.
   void inspect(SimObject* object);
   /// Writes every edited value back; a non-empty name renames the object first.
   void apply(const char* newName);
   void setAllCollapsed(bool collapsed);
   SimObject* getInspectedObject() const { return mTarget; }

   /// Letters, digits and "_" only: such a name may go into script text.
   static bool isPlainIdentifier(const char* name);

   DECLARE_CONOBJECT(GuiInspector);

private:
   struct Entry
   {
      S32 elementIndex = 0;
      S32 fieldIndex = -1;
      SimObjectPtr<GuiControl> editor;
      bool dynamic = false;
      const char* dynamicName = nullptr;
   };
   struct Group
   {
      U32 firstFieldIndex = 0;
      SimObjectPtr<GuiControl> pane;
      const char* name = nullptr;
      std::vector<Entry> entries;
      bool collapsed = false;
      bool dynamic = false;
      bool general = false; ///< fields outside any group; its state is not remembered
   };

   void buildForm();
   void buildGroups();
   void buildControls();
   void buildGroupControls(Group& group);
   void addDynamicRow(GuiControl* grid, Entry& entry);
   /// Saves the panes' collapse states (when asked), then deletes the form.
   void destroyForm(bool saveCollapseState);
   GuiControl* buildFieldEditor(const Entry& entry);
   void updateEditorValue(const Entry& entry);
   /// The field element's text with escapes expanded ("" when none).
   std::string fieldValue(const Entry& entry) const;
   const AbstractClassRep::Field& fieldOf(const Entry& entry) const;
   bool alive() const { return !isDeleted() && !isRemoved(); }

   /// Set while the form is built: the new controls' callbacks run script, which may
   /// not rebuild or tear down the form under construction.
   bool mBuildingForm;
   SimObjectPtr<SimObject> mTarget;
   AbstractClassRep* mFormClass; ///< the class the current form was built for
   U32 mDynamicFieldStamp;
   std::vector<Group> mGroups;
   S32 mEntryHeight;
   S32 mEntrySpacing;
};
