/*
 * Starts ENet once per process and keeps the outcome, even a failure, for later calls.
 */
#include "online/client/enetLibrary.h"

#include <cstdlib>
#include <enet/enet.h>

bool EnetLibrary::ready()
{
   static const bool started = [] {
      if (enet_initialize() != 0)
         return false;
      std::atexit(enet_deinitialize);
      return true;
   }();
   return started;
}
