#include "gui/core/guiDeferredDelete.h"

#include "console/objects/simObject.h"
#include "core/tVector.h"

namespace
{
U32 gOpenScopes = 0;
Vector<SimObject*> gParked;
} // namespace

GuiDeferredDelete::Scope::Scope()
{
   gOpenScopes++;
}

GuiDeferredDelete::Scope::~Scope()
{
   if (--gOpenScopes != 0)
      return;
   // A parked object's destructor may park nothing (no scope is open), so one pass
   // over a list that only shrinks is enough.
   while (gParked.size())
   {
      SimObject* object = gParked.last();
      gParked.decrement();
      delete object;
   }
   gParked.clear();
}

bool GuiDeferredDelete::isOpen()
{
   return gOpenScopes != 0;
}

void GuiDeferredDelete::park(SimObject* object)
{
   gParked.push_back(object);
}
