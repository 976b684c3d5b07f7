#include "online/ruxSdk.h"

#include "online/client/enetLibrary.h"
#include "online/ruxNetManager.h"

bool RuxSdk::initialize()
{
   return EnetLibrary::ready();
}

bool RuxSdk::shutdown()
{
   // The library itself ends with the process.
   RuxNet::destroyManager();
   return true;
}
