#pragma once
// A forest of items shown as an indented, expandable one-column grid. Script items are
// built by insertItem; inspector items mirror the objects of a SimSet and follow the
// object model while shown. Item model, inspector mode, selection, mouse, keys, drag
// and drop and drawing are written once here; the classes differ by a policy.
#include "console/consoleTypes.h"
#include "gui/controls/guiArrayCtrl.h"
#include "gui/controls/guiTreeViewPolicy.h"

#include <string>
#include <unordered_map>
#include <vector>

class GuiTreeViewBase : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   struct Item
   {
      enum State : U32
      {
         Selected = 0x01,
         Expanded = 0x02,
         MouseOverBmp = 0x08,
         MouseOverText = 0x10,
         InspectorData = 0x20,
         VirtualParent = 0x40,
      };

      U32 state = 0;
      S16 id = 0;
      U16 tabLevel = 0;
      Item* parent = nullptr;
      Item* child = nullptr;
      Item* next = nullptr; ///< next sibling; the free list links through it too
      Item* previous = nullptr;
      S32 icon = 0;
      S8 normalImage = 0;
      S8 expandedImage = 0;
      std::string text;
      std::string value;
      SimObjectPtr<SimObject> object;
      /// The object's id, kept when the object goes so its remembered selection can be dropped.
      SimObjectId objectId = 0;

      bool has(U32 flag) const { return (state & flag) != 0; }
      void set(U32 flag, bool on) { state = on ? (state | flag) : (state & ~flag); }
      bool isInspectorData() const { return has(InspectorData); }
      /// The id a script hears for the item: the object's for inspector items.
      S32 scriptId() const { return isInspectorData() ? S32(objectId) : id; }
   };

   enum TreeFlags : U32
   {
      RebuildVisible = 0x01,
      IsEditable = 0x04,
      IsDeletable = 0x08,
      ShowTreeLines = 0x10,
   };
   enum HitFlags : U32
   {
      OnIndent = 0x01,
      OnImage = 0x02,
      OnText = 0x04,
      OnRow = 0x08,
   };
   enum DropPosition : S32
   {
      DropNone = 0,
      DropAbove = 1,
      DropBelow = 2,
   };
   static constexpr S32 IconCount = 32;
   static constexpr S32 MaxItemId = 32767;
   static constexpr S32 DefaultIcon = 29;
   static constexpr S32 HiddenIcon = 11;
   static constexpr S32 LockedIcon = 14;

   explicit GuiTreeViewBase(const GuiTreeViewPolicy& policy);
   ~GuiTreeViewBase() override;

   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   // ---- Hooks of trees whose items are built on demand ----
   /// Called for a virtual parent just before it is listed; false leaves it out.
   virtual bool onVirtualParentBuild(Item* item);
   virtual bool onVirtualParentExpand(Item* item);
   virtual bool onVirtualParentCollapse(Item* item);
   /// Reports a selection to script (trees whose policy selects through the hook).
   virtual void onItemSelected(Item* item);

   // ---- Items ----
   /// The item with the id, or null when the id names nothing.
   Item* getItem(S32 id) const;
   Item* getRootItem() const { return mRoot; }
   S32 getItemCount() const { return mItemCount; }
   const std::vector<Item*>& getVisibleItems() const { return mVisibleItems; }
   S32 getSelectedItemId() const { return mSelectedItemId; }
   bool isParent(const Item* item) const;
   bool isExpanded(const Item* item) const;
   void setExpanded(Item* item, bool expanded);

   /// An item from the free list or a new one; null (with an error) past the last id.
   Item* createItem(S32 icon);
   void destroyTree();
   S32 insertItem(S32 parentId, const char* text, const char* value, const char* iconClass, S32 normalImage,
                  S32 expandedImage);
   bool removeItem(S32 id);
   bool editItem(S32 id, const char* text, const char* value);
   void moveItemUp(S32 id);
   bool setItemExpanded(S32 id, bool expand);
   bool scrollVisible(Item* item);
   void buildVisibleTree();
   const char* getTextToRoot(S32 id, const char* delimiter);
   S32 findItemByName(const char* text);
   /// Loads the icons named in the ":"-separated list (the default list for null).
   bool buildIconTable(const char* list);
   const TextureHandle& getIcon(S32 index) const;

   // Script-facing accessors; wrong kinds of items print an error.
   const char* getItemText(S32 id);
   const char* getItemValue(S32 id);
   S32 getChildId(S32 id);
   S32 getParentId(S32 id);
   S32 getNextSiblingId(S32 id);
   S32 getPrevSiblingId(S32 id);

   /// The text a row shows. Inspector texts are built in the frame allocator: the
   /// caller holds a FrameAllocatorMarker while it uses the text.
   const char* getDisplayText(const Item* item) const;

   // ---- Inspector mode ----
   void inspectObject(SimSet* set, bool okToEdit);
   void addInspectorDataItem(Item* parent, SimObject* object);
   static S32 getClassIcon(const char* className);
   void lockSelection(bool lock);
   static void setInstantGroup(SimObject* object);
   /// Removes the object keeping the order of the other members.
   static void removeFromSet(SimSet* set, SimObject* object);
   void moveObjectsToSet(Item* first, Item* moved, SimSet* oldSet, SimSet* newSet);
   /// The set of the nearest inspector item at or above the item, or null.
   SimSet* getItemSet(const Item* item) const;
   S32 getInstantGroupItemId() const { return mInstantGroupItem; }

   // ---- Selection ----
   void addSelection(S32 id);
   void removeSelection(S32 id);
   bool setItemSelected(S32 id, bool select);
   void clearSelection();
   void deleteSelection();
   void syncSelection();
   const std::vector<Item*>& getSelectedItems() const { return mSelectedItems; }
   const std::vector<S32>& getRememberedSelection() const { return mSelected; }

   // ---- Hit-testing ----
   bool hitTest(const Point2I& canvasPoint, Item*& item, U32& flags);
   S32 getDropPosition() const { return mDragMidPoint; }
   S32 getCurrentDragCell() const { return mCurrentDragCell; }

   U32 getFlags() const { return mFlags; }
   void setFlag(U32 flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
   const GuiTreeViewPolicy& getPolicy() const { return mPolicy; }

   bool clearsTreeAtWakeAndSleep() const { return !mPolicy.switchableFields || mDestroyTreeOnSleep; }
   bool takesMultipleSelections() const { return !mPolicy.switchableFields || mMultipleSelections; }
   bool drawsDropMark() const { return !mPolicy.switchableFields || mMouseDragging; }

protected:
   /// Registers the script fields of a tree view class T (group "TreeView").
   template <class T>
   static void addTreeViewFields(const GuiTreeViewPolicy& policy);

   // Item links.
   void linkAsLastChild(Item* item, Item* parent);
   void linkAsFirstChild(Item* item, Item* parent);
   void linkBefore(Item* item, Item* next);
   void linkAfter(Item* item, Item* previous);
   void unlinkItem(Item* item);
   /// Releases the item and everything below it, deepest first, without running
   /// script; the objects of inspector items are collected for deletion when asked.
   void releaseSubtree(Item* item, std::vector<SimObjectPtr<SimObject>>* doomed);
   void releaseItem(Item* item, std::vector<SimObjectPtr<SimObject>>* doomed);
   /// Deletes the collected objects once the items are unlinked (their scripts may change the tree).
   static void deleteObjects(std::vector<SimObjectPtr<SimObject>>& doomed);
   /// Drops an inspector item found without object, and its subtree, keeping the objects.
   void dropDeadItem(Item* item);
   void buildVisibleItem(Item* item, S32 depth);
   /// The pixel width of a row at that depth (needs the font).
   S32 rowWidth(const Item* item, S32 depth) const;
   /// Gives a new last child its row when the rows are current; false when a
   /// rebuild is needed.
   bool addRowOfNewItem(Item* item);
   void rowsChanged() { mBuiltRows.current = false; }
   bool hasItemBelow(const Item* ancestor, const SimObject* object) const;
   /// The lowest-id live inspector item showing the object with that id, or null.
   Item* findInspectorItem(S32 objectId) const;
   void indexObject(Item* item);
   void unindexObject(Item* item);
   S32 visibleRow(const Item* item) const;
   void reportError(const char* what) const;
   /// Reads the images and fonts of the profile for drawing; false without bitmap cells.
   bool readProfile();

   // Selection helpers.
   void removeFromSelectedItems(Item* item, bool everyEntry);
   bool isInSelectedItems(const Item* item) const;
   void moveSelectionTo(Item* from, Item* to);

   // Drawing helpers.
   /// Index of the connector or button image of the item in the profile's cells.
   S32 connectorImage(const Item* item) const;
   S32 imageWidth(S32 index) const;
   void drawImage(S32 index, Point2I at);
   /// Draws an icon after the pen (moving it), centred in rows taller than the icon.
   void drawIcon(S32 index, Point2I& pen, S32 rowHeight);
   void updateInspectorIcon(Item* item);

   // Mouse and drop helpers.
   void clearMouseOver(Item* item);
   void markMouseOver(const GuiEvent& event, S32 row);
   void dropSelection(Item* target);
   /// True when moving the item under newParent would leave its object in no set.
   bool leavesEverySet(const Item* item, const Item* newParent) const;
   /// Moves an inspector item's object between sets after its item moved.
   void moveObject(Item* item, SimSet* oldSet, SimSet* newSet, bool parentChanged);
   bool moveWithArrow(Item* item, U8 keyCode);
   bool navigateWithArrow(Item* item, U8 keyCode);

   const GuiTreeViewPolicy& mPolicy;

   std::vector<Item*> mItems; ///< entry id - 1, null when that id is free
   std::vector<Item*> mVisibleItems;
   std::vector<Item*> mSelectedItems; ///< newest first
   std::vector<S32> mSelected;        ///< remembered ids, newest first
   std::unordered_multimap<SimObjectId, Item*> mItemsByObject;
   S32 mItemCount;
   Item* mFreeList;
   Item* mRoot;
   Item* mLastLinked; ///< the item last linked as a last child (a hint, checked before use)
   S32 mInstantGroupItem;
   S32 mWidestRow;
   S32 mSelectedItemId;
   U32 mFlags;
   bool mBuildingVisible;
   /// The rows still match the items since the last build of a tree without inspector
   /// items or virtual parents, built with these settings: a new last child can then
   /// take its row without a rebuild.
   struct BuiltRows
   {
      bool current = false;
      bool sawOnDemandItems = false;
      GFont* font = nullptr;
      const Vector<RectI>* images = nullptr;
      S32 tabSize = 0;
      S32 itemHeight = 0;
   } mBuiltRows;
   TextureHandle mIcons[IconCount];

   S32 mTabSize;
   S32 mTextOffset;
   bool mFullRowSelect;
   S32 mItemHeight;
   bool mDestroyTreeOnSleep;
   bool mMouseDragging;
   bool mMultipleSelections;

   // Drag state.
   S32 mLastDropRow;
   S32 mCurrentDragCell;
   S32 mPreviousDragCell;
   S32 mDragMidPoint;
   bool mMouseDragged;

   /// Text colours of script items whose value is "0": selected, mouse-over, normal.
   ColorI mAltFontColors[3];
   const Vector<RectI>* mImages; ///< the profile's cells while awake
   TextureHandle mImageTexture;
};

template <class T>
void GuiTreeViewBase::addTreeViewFields(const GuiTreeViewPolicy& policy)
{
   addGroup("TreeView");
   addField("tabSize", TypeS32, Offset(mTabSize, T));
   addField("textOffset", TypeS32, Offset(mTextOffset, T));
   addField("fullRowSelect", TypeBool, Offset(mFullRowSelect, T));
   addField("itemHeight", TypeS32, Offset(mItemHeight, T));
   if (policy.switchableFields)
   {
      addField("destroyTreeOnSleep", TypeBool, Offset(mDestroyTreeOnSleep, T));
      addField("MouseDragging", TypeBool, Offset(mMouseDragging, T));
      addField("MultipleSelections", TypeBool, Offset(mMultipleSelections, T));
   }
   endGroup("TreeView");
}
