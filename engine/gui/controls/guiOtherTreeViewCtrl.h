#pragma once
// The second tree view class: the same items, methods, drawing and input as
// GuiTreeViewCtrl, with its own behaviour: it clears at every wake and sleep, always
// takes multiple selections and draws the drop mark, selects without clearing, and
// draws script items with the icon of their class.
#include "gui/controls/guiTreeViewBase.h"

class GuiOtherTreeViewCtrl : public GuiTreeViewBase
{
   typedef GuiTreeViewBase Parent;

public:
   static const GuiTreeViewPolicy Policy;

   GuiOtherTreeViewCtrl();
   static void initPersistFields();

   DECLARE_CONOBJECT(GuiOtherTreeViewCtrl);
};
