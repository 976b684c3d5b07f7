#include "gui/editor/guiControlListPopUp.h"

IMPLEMENT_CONOBJECT(GuiControlListPopUp);

std::vector<const char*> GuiControlListPopUp::controlClassNames()
{
   std::vector<const char*> names;
   const AbstractClassRep* controlClass = GuiControl::getStaticClassRep();
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      if (rep->isCreatable() && rep->isClass(controlClass))
         names.push_back(rep->getClassName());
   }
   return names;
}

bool GuiControlListPopUp::onAdd()
{
   if (!Parent::onAdd())
      return false;
   clear();
   for (const char* name : controlClassNames())
      appendEntry(name, 0, 0);
   sort();
   return true;
}
