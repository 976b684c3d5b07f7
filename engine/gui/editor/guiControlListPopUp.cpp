#include "gui/editor/guiControlListPopUp.h"

#include "gui/core/guiCanvas.h"

#include <string>

IMPLEMENT_CONOBJECT(GuiControlListPopUp);

std::vector<const char*> GuiControlListPopUp::controlClassNames()
{
   std::vector<const char*> names;
   const AbstractClassRep* controlClass = GuiControl::getStaticClassRep();
   // The canvas is the root of every GUI, never a child of one.
   const AbstractClassRep* rootClass = GuiCanvas::getStaticClassRep();
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      if (rep->isCreatable() && rep->isClass(controlClass) && !rep->isClass(rootClass))
         names.push_back(rep->getClassName());
   }
   return names;
}

bool GuiControlListPopUp::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Filling the list clears the text: the label the script gave stays.
   const std::string label = getText();
   clear();
   for (const char* name : controlClassNames())
      appendEntry(name, 0, 0);
   sort();
   setText(label.c_str());
   return true;
}
