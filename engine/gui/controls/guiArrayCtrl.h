#pragma once
// The base of controls that show a grid of equal cells (lists, trees, console and
// debugger views): grid and cell sizes, an optional header band, the cell under the
// mouse, selection by mouse and keys, the command on selection and the alternate
// command on a double click, and scrolling the selection into an enclosing view.
#include "gui/core/guiControl.h"

class GuiArrayCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiArrayCtrl();

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   // ---- Grid operations subclasses refine ----
   /// "onSelect" (column, row), then the command.
   virtual void onCellSelected(Point2I cell);
   /// Stores the grid size and sizes the control to the cells and headers.
   virtual void setSize(Point2I newSize);
   /// Drawing of the header bands and cells; the base draws a coloured test pattern.
   virtual void onRenderColumnHeaders(Point2I offset, Point2I parentOffset, Point2I headerDim);
   virtual void onRenderRowHeader(Point2I offset, Point2I parentOffset, Point2I headerDim, Point2I cell);
   virtual void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver);

   Point2I getSelectedCell() const { return mSelectedCell; }
   /// A cell outside the grid clears the selection and gives false.
   bool setSelectedCell(Point2I cell);
   void scrollCellVisible(Point2I cell);
   void scrollSelectionVisible() { scrollCellVisible(mSelectedCell); }

   Point2I getGridSize() const { return mSize; }
   Point2I getCellSizeValue() const { return mCellSize; }
   Point2I getHeaderSize() const { return mHeaderDim; }
   Point2I getMouseOverCell() const { return mMouseOverCell; }
   /// The cell under a point in canvas coordinates; (-1, -1) when the cell size is
   /// below 1. The cell may lie outside the grid.
   Point2I cellAt(Point2I canvasPoint) const;
   bool isInGrid(Point2I cell) const;

   DECLARE_CONOBJECT(GuiArrayCtrl);

protected:
   /// Runs a command text as the control's command ($ThisControl set).
   void evaluateCommand(const char* command);
   void updateCell(Point2I cell);
   /// Evaluates the mouse-over cell for a moved mouse.
   void trackMouseOver(const GuiEvent& event);

   Point2I mHeaderDim;
   Point2I mSize;
   Point2I mCellSize;
   Point2I mSelectedCell;
   Point2I mMouseOverCell;
   GFont* mFont; ///< the profile's font while awake (the profile holds it)
};
