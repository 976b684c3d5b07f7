// GuiMessageVectorCtrl's script methods.
#include "gui/utility/guiMessageVectorCtrl.h"

#include "console/console.h"

ConsoleMethod(GuiMessageVectorCtrl, attach, bool, 3, 3,
              "(MessageVector item)Make this gui control display messages from the specified MessageVector")
{
   MessageVector* vector = nullptr;
   if (!Sim::findObject(argv[2], vector))
   {
      Con::errorf("Could not find MessageVector: %s", argv[2]);
      return false;
   }
   // Also false while the control is asleep; attaching the vector already shown returns true and
   // replays nothing.
   return object->attach(vector);
}

ConsoleMethod(GuiMessageVectorCtrl, detach, void, 2, 2,
              "()Stop listing messages from the MessageVector previously attached to, if any.")
{
   // With nothing attached this changes nothing and only logs a warning.
   object->detach();
}
