#pragma once
// A multi-line editor of markup text: the text is edited as written, tags included,
// with a cursor line, mouse selection, clipboard copy, cut and paste, line-wise cursor
// movement that keeps its column, and a script hook for Escape. Links cannot be
// pressed in it. Meant for a scroll view; never lower than its parent.
#include "gui/controls/guiMLTextCtrl.h"

class GuiMLTextEditCtrl : public GuiMLTextCtrl
{
   typedef GuiMLTextCtrl Parent;

public:
   GuiMLTextEditCtrl();
   static void initPersistFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onKeyDown(const GuiEvent& event) override;

   DECLARE_CONOBJECT(GuiMLTextEditCtrl);

private:
   /// Removes the selected bytes (both ends) and puts the cursor at their start.
   void deleteSelection();
   /// Replaces the selection by the bytes, at the cursor.
   void typeBytes(const char* bytes, U32 count);
   /// Home, End, Left, Right, Up and Down; false for other keys.
   bool moveCursor(U8 keyCode);

   const char* mEscapeCommand;
};
