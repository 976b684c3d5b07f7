#pragma once
// A drop-down of the names of every control class that script can create and add to a
// GUI, sorted, for a script that adds new controls. Its text is the label the script gave.
// The drop-down holds its scroll view by a weak reference, which needs the full type.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiPopUpCtrl.h"

#include <vector>

class GuiControlListPopUp : public GuiPopUpMenuCtrl
{
   typedef GuiPopUpMenuCtrl Parent;

public:
   bool onAdd() override;

   /// The creatable classes deriving from GuiControl, read from the class records
   /// alone: building an instance to test it (a canvas, a ticking control) has
   /// effects of its own.
   static std::vector<const char*> controlClassNames();

   DECLARE_CONOBJECT(GuiControlListPopUp);
};
