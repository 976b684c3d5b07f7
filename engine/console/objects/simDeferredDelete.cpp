#include "console/objects/simDeferredDelete.h"

#include "console/objects/simObject.h"
#include "core/tVector.h"

namespace
{
U32 gOpenScopes = 0;
Vector<SimObject*> gParked;
} // namespace

SimDeferredDelete::Scope::Scope()
{
   gOpenScopes++;
}

SimDeferredDelete::Scope::~Scope()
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

bool SimDeferredDelete::isOpen()
{
   return gOpenScopes != 0;
}

void SimDeferredDelete::park(SimObject* object)
{
   gParked.push_back(object);
}
