#pragma once
// The GUI editor: a control laid over a live tree of controls (the content) at the
// same origin. The mouse selects children of one container of that tree (the add
// set), moves them, sizes the only selected one by eight knobs and selects by a
// dragged marquee; script aligns, orders, deletes and copies the selection through a
// clipboard file. Every change of the selection is told to script by callbacks.
//
// The editor owns none of the edited controls: the selection, the add set and the
// content are weak references, so a control that script deletes drops out at the
// editor's next use of it.
#include "gui/core/guiControl.h"
#include "gui/core/guiEditorHooks.h"

#include <string>

class GuiEditCtrl : public GuiControl, public GuiEditorHooks
{
   typedef GuiControl Parent;

public:
   /// Knob codes: edge bits, a corner is the sum of its two edges.
   enum Knob : S32
   {
      NoKnob = 0,
      LeftKnob = 1,
      RightKnob = 2,
      TopKnob = 4,
      BottomKnob = 8,
   };
   enum MouseState : S32
   {
      Idle = 0,
      MovingSelection = 1,
      SizingSelection = 2,
      DragSelecting = 3,
   };
   /// Alignment modes of justify.
   enum Justify : S32
   {
      JustifyLeft = 0,
      JustifyCenter = 1,
      JustifyRight = 2,
      JustifyTop = 3,
      JustifyBottom = 4,
      SpaceVertical = 5,
      SpaceHorizontal = 6,
   };

   GuiEditCtrl();

   void onRemove() override;
   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastGuiEvent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   // ---- What controls of the awake editor call ----
   GuiControl* getCurrentAddSet() override;
   void replaceSelection(GuiControl* control) override;

   // ---- Operations behind the script methods ----
   void setRoot(GuiControl* root);
   void addNewCtrl(GuiControl* control);
   void addSelection(S32 id);
   void removeSelection(S32 id);
   void clearSelection();
   void select(GuiControl* control);
   void setCurrentAddSet(GuiControl* control);
   void setEditorActive(bool on);
   void justify(S32 mode);
   void bringToFront();
   void pushToBack();
   void deleteSelection();
   void moveSelection(Point2I delta);
   void saveSelection(const char* fileName);
   void loadSelection(const char* fileName);
   void selectAll();
   /// The ids of the live selected controls, each followed by one blank.
   std::string getSelectedText();

   /// The knob of the rectangle under the point (both in one coordinate system).
   static S32 getSizingKnob(Point2I point, const RectI& rect);
   /// The live selected controls, in selection order.
   Vector<GuiControl*> getSelection();
   GuiControl* getContentControl() const { return mContentControl; }
   MouseState getMouseState() const { return mMouseState; }

   DECLARE_CONOBJECT(GuiEditCtrl);

private:
   struct Selected
   {
      SimObjectPtr<GuiControl> control;
      Point2I dragStart; ///< its position when a move began
   };

   /// Drops the entries whose controls were deleted.
   void pruneSelection();
   bool isSelected(GuiControl* control);
   /// Appends and tells script "onAddSelected".
   void appendWithCallback(GuiControl* control);
   /// "onClearSelected", then the selection is emptied.
   void clearSelectionWithCallback();
   /// "onSelect" when exactly one control is selected.
   void reportSingleSelection();
   /// The add set, the content control standing in for a null one.
   GuiControl* addSetOrContent();
   /// The only selected control's rectangle in editor coordinates.
   RectI editorRectOf(GuiControl* control) const;
   RectI getMarqueeRect() const;
   bool loadEditorCursors();
   void drawSizingKnobs(const RectI& rect, const ColorI& outline, const ColorI& fill);
   void sizeSelection(const GuiEvent& event);
   void dragSelection(const GuiEvent& event, Point2I mousePoint);
   /// False once the editor was deleted by a callback it ran.
   bool alive() const { return !isDeleted() && !isRemoved(); }

   Vector<Selected> mSelection;
   SimObjectPtr<GuiControl> mCurrentAddSet;
   SimObjectPtr<GuiControl> mContentControl;
   Point2I mLastMousePos;
   Point2I mSelectionAnchor;
   Point2I mDragStart;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   SimObjectPtr<GuiCursor> mLeftRightCursor;
   SimObjectPtr<GuiCursor> mUpDownCursor;
   SimObjectPtr<GuiCursor> mNWSECursor;
   SimObjectPtr<GuiCursor> mNESWCursor;
   SimObjectPtr<GuiCursor> mMoveCursor;
   MouseState mMouseState;
   S32 mSizingKnob;
};
