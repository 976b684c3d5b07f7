// GuiEditCtrl's script methods.
#include "gui/editor/guiEditCtrl.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
template <class T>
T* findControl(const char* name)
{
   // Starts null so that a lookup that finds no match reads as failure in the callers' null tests.
   T* found = nullptr;
   Sim::findObject(name, found);
   return found;
}
} // namespace

// Script arguments begin at argv[2], after the method's name and the object, so the counts 3, 3
// demand exactly one argument. A name that finds no control is passed over without a message here.
ConsoleMethod(GuiEditCtrl, setRoot, void, 3, 3, "(GuiControl root)")
{
   if (GuiControl* root = findControl<GuiControl>(argv[2]))
      object->setRoot(root);
}

ConsoleMethod(GuiEditCtrl, addNewCtrl, void, 3, 3, "(GuiControl ctrl)")
{
   if (GuiControl* control = findControl<GuiControl>(argv[2]))
      object->addNewCtrl(control);
}

ConsoleMethod(GuiEditCtrl, addSelection, void, 3, 3, "selects a control.")
{
   // The selection methods take an id, not a name: the text goes through scriptAtoi and no lookup
   // is made here.
   object->addSelection(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiEditCtrl, removeSelection, void, 3, 3, "deselects a control.")
{
   object->removeSelection(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiEditCtrl, clearSelection, void, 2, 2, "Clear selected controls list.")
{
   object->clearSelection();
}

ConsoleMethod(GuiEditCtrl, select, void, 3, 3, "(GuiControl ctrl)")
{
   if (GuiControl* control = findControl<GuiControl>(argv[2]))
      object->select(control);
}

ConsoleMethod(GuiEditCtrl, setCurrentAddSet, void, 3, 3, "(GuiControl ctrl)")
{
   // Unlike the other methods that look a control up, this one prints the failed name, and the
   // present add set stays.
   GuiControl* control = findControl<GuiControl>(argv[2]);
   if (!control)
   {
      Con::printf("%s(): Invalid control: %s", argv[0], argv[2]);
      return;
   }
   object->setCurrentAddSet(control);
}

ConsoleMethod(GuiEditCtrl, toggle, void, 2, 2, "Toggle activation.")
{
   // Reads the state and passes its opposite, so two calls in a row restore it.
   object->setEditorActive(!object->isActive());
}

ConsoleMethod(GuiEditCtrl, justify, void, 3, 3, "(int mode)")
{
   // The number is a Justify value from the header: justify(3) means JustifyTop.
   object->justify(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiEditCtrl, bringToFront, void, 2, 2, "")
{
   object->bringToFront();
}

ConsoleMethod(GuiEditCtrl, pushToBack, void, 2, 2, "")
{
   object->pushToBack();
}

ConsoleMethod(GuiEditCtrl, deleteSelection, void, 2, 2, "Delete the selected text.")
{
   object->deleteSelection();
}

ConsoleMethod(GuiEditCtrl, moveSelection, void, 4, 4, "(int deltax, int deltay)")
{
   object->moveSelection(Point2I(scriptAtoi(argv[2]), scriptAtoi(argv[3])));
}

ConsoleMethod(GuiEditCtrl, saveSelection, void, 3, 3, "(string fileName)")
{
   object->saveSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, loadSelection, void, 3, 3, "(string fileName)")
{
   object->loadSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, selectAll, void, 2, 2, "()")
{
   object->selectAll();
}

ConsoleMethod(GuiEditCtrl, getSelected, const char*, 2, 2,
              "() - Gets the GUI control(s) the editor is currently selecting")
{
   // Sized to the list: a large selection does not fit a fixed buffer.
   const std::string text = object->getSelectedText();
   // The text is a local that dies on return, so script gets a copy in the console's return
   // buffer. The extra byte holds the terminator: "12 15 " has 6 characters and asks for 7.
   char* buffer = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(buffer, text.c_str(), text.size() + 1);
   return buffer;
}
