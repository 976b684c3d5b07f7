// GuiInspector's script methods.
#include "gui/editor/guiInspector.h"

#include "console/console.h"

ConsoleMethod(GuiInspector, expandAll, void, 2, 2, "Expand all panes.")
{
   object->setAllCollapsed(false);
}

ConsoleMethod(GuiInspector, collapseAll, void, 2, 2, "Collapse all panes.")
{
   object->setAllCollapsed(true);
}

ConsoleMethod(GuiInspector, inspect, void, 3, 3,
              "(SimObject obj)Set this GuiInspector to show information about the specified object.")
{
   // argv[0] is the method name and argv[1] the inspector itself, so the one script argument
   // arrives in argv[2].
   SimObject* target = Sim::findObject(argv[2]);
   // An unknown object leaves the form already shown as it was, since inspect is not reached.
   if (!target)
   {
      Con::warnf("%s(): invalid object: %s", argv[0], argv[2]);
      return;
   }
   object->inspect(target);
}

ConsoleMethod(GuiInspector, apply, void, 3, 3, "(string newName)Apply any changed values to the current object.")
{
   object->apply(argv[2]);
}
