#pragma once
// The drop-down menu: a text control showing the current choice that, when clicked,
// opens a list of entries below it (or above it, in reverse order, when there is more
// room there) on a full-canvas background pushed as a dialog. Choosing closes the
// list, shows the entry, sets the bound variable to its id and tells the script; a
// click on the background cancels. The list, its scroll view and the background exist
// only while the list is open.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiTextListCtrl.h"

class GuiPopUpMenuCtrl;
class GuiPopUpBackgroundCtrl;

/// The open list. It reports to its drop-down instead of running "onSelect" or a
/// command, and keeps the cell size the drop-down gives it.
class GuiPopUpTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   explicit GuiPopUpTextListCtrl(GuiPopUpMenuCtrl* menu);

   void onMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onCellSelected(Point2I cell) override;
   void setSize(Point2I newSize) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

private:
   /// Closes through the drop-down, or without it when it is gone.
   void finish();

   SimObjectPtr<GuiPopUpMenuCtrl> mMenu;
};

/// Covers the canvas under the open list; a click on it cancels.
class GuiPopUpBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* menu, GuiPopUpTextListCtrl* list);

   void onMouseDown(const GuiEvent& event) override;
   /// Leaves the canvas and deletes itself with the list, without callbacks.
   void dismiss();

private:
   SimObjectPtr<GuiPopUpMenuCtrl> mMenu;
   SimObjectPtr<GuiPopUpTextListCtrl> mList;
};

class GuiPopUpMenuCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   struct Entry
   {
      char text[MaxTextBytes + 1];
      S32 id;
      U16 scheme; ///< 0 for none
   };
   struct Scheme
   {
      S32 id;
      ColorI fontColor;
      ColorI fontColorHL;
      ColorI fontColorSEL;
   };

   GuiPopUpMenuCtrl();
   static void initPersistFields();

   bool onAdd() override;
   void onRemove() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   /// Opens the list (nothing while it is open or while the control is asleep).
   void onAction() override;

   /// Builds the list, its scroll view and the background, none registered yet.
   virtual void buildListControls();
   /// Called after an entry was added while the list is open.
   virtual void onListChanged() {}
   /// Closes the open list, takes the chosen row as the selection and reports it.
   virtual void closeList();

   /// The text is cut to the entry's size at a character boundary.
   void appendEntry(const char* text, S32 id, U16 scheme);
   void clear();
   /// By text, letters compared without regard to case; the selected index stays.
   void sort();
   /// The colour of the first entry with the id: its scheme's, else the profile's.
   bool getEntryColor(ColorI& colour, S32 id, bool selected, bool mouseOver) const;
   void setSelectedById(S32 id);
   void addScheme(S32 id, const ColorI& fontColor, const ColorI& fontColorHL, const ColorI& fontColorSEL);
   /// Appends every value of an enumerated script field of a class.
   void setEnumContent(const char* className, const char* fieldName);
   void setReplaceText(bool replace) { mReplaceText = replace; }

   S32 getEntryCount() const { return S32(mEntries.size()); }
   const Entry& getEntry(S32 index) const { return mEntries[index]; }
   /// The first entry with the id, or -1.
   S32 findEntryById(S32 id) const;
   /// The id of the first entry whose text equals the text exactly, or -1.
   S32 findText(const char* text) const;
   S32 getSelectedIndex() const { return mSelIndex; }
   bool isListOpen() const { return mInAction; }
   GuiPopUpTextListCtrl* getList() const { return mTl; }
   GuiScrollCtrl* getListScroll() const { return mSc; }
   GuiPopUpBackgroundCtrl* getBackground() const { return mBackground; }

   DECLARE_CONOBJECT(GuiPopUpMenuCtrl);

private:
   /// Sets the list's cell size and sizes it to its rows again.
   void setListCellSize(Point2I size);
   /// Pops the background and deletes the transient controls, without callbacks.
   void dismissList();
   /// Runs the command, the control's id in $ThisControl.
   void evaluateCommand();

   SimObjectPtr<GuiPopUpTextListCtrl> mTl;
   SimObjectPtr<GuiScrollCtrl> mSc;
   SimObjectPtr<GuiPopUpBackgroundCtrl> mBackground;
   Vector<Entry> mEntries;
   Vector<Scheme> mSchemes;
   S32 mSelIndex;
   S32 mMaxPopupHeight;
   S32 mRevNum;
   bool mInAction;
   bool mReplaceText;
};
