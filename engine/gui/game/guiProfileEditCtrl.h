#pragma once
// One slot of a player-profile list: a text edit in a nine-piece frame that shows
// "[New User]" while empty, becomes editable from an empty text (with a caret) when an
// empty slot takes the keyboard (clicked, selected, typed into), shows "[New User]" again
// when left empty, and is selected exclusively among the slots of its parent that share
// its group (the selected one outlined).
// Scripts hear "onSelect" on every selection and "onSelectProfile" on a double click on
// a filled slot.
#include "gui/controls/guiTextEditCtrl.h"

class GuiProfileEditCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   GuiProfileEditCtrl();
   static void initPersistFields();

   bool onAdd() override;
   bool onWake() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onLoseFirstResponder() override;
   bool onKeyDown(const GuiEvent& event) override;
   void onMessage(GuiControl* sender, S32 message) override;
   /// Ends editing; the slot is empty when the text is.
   void setText(const char* text) override;

   /// Marks the slot empty or filled; an empty slot that is not being edited shows
   /// "[New User]".
   void setEmpty(bool empty);
   /// Edits the current text, the cursor at its end, and selects the slot.
   void setEdit();
   /// Selects this slot and deselects the others of its group.
   void select();

   bool isEmpty() const { return mEmpty; }
   bool isEditing() const { return mEditing; }
   bool isSelected() const { return mSelected; }

   DECLARE_CONOBJECT(GuiProfileEditCtrl);

private:
   /// Editing from an empty text.
   void startEditing();
   /// Calls a script method without arguments when the slot has a script namespace.
   void callScript(const char* method);

   bool mEditing;
   const char* mEmptyText;
   bool mSelected;
   bool mEmpty;
   bool mAlwaysEdit;
   S32 mGroupNum;
};
