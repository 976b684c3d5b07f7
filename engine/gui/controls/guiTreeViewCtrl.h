#pragma once
// The tree view of GUI scripts and editors: a GuiTreeViewBase whose clearing at wake
// and sleep, multiple selections and drop mark are switched by script fields, and
// whose selections report through onItemSelected.
#include "gui/controls/guiTreeViewBase.h"

class GuiTreeViewCtrl : public GuiTreeViewBase
{
   typedef GuiTreeViewBase Parent;

public:
   static const GuiTreeViewPolicy Policy;

   GuiTreeViewCtrl();
   static void initPersistFields();

   DECLARE_CONOBJECT(GuiTreeViewCtrl);
};
