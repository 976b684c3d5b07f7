// GuiScrollCtrl's script methods.
#include "gui/containers/guiScrollCtrl.h"

#include "console/console.h"

#include <climits>

ConsoleMethod(GuiScrollCtrl, scrollToTop, void, 2, 2,
              "() - scrolls the scroll control to the top of the child content area.")
{
   object->scrollToOffset(0, 0);
}

ConsoleMethod(GuiScrollCtrl, scrollToBottom, void, 2, 2,
              "() - scrolls the scroll control to the bottom of the child content area.")
{
   // INT_MAX lies past any real offset and relies on the layout's scrollTo to limit it. The x of 0
   // also returns the view to the left.
   object->scrollToOffset(0, INT_MAX);
}
