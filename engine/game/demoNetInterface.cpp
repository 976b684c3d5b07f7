#include "game/demoNetInterface.h"

DemoNetInterface* gNetInterface = nullptr;

DemoNetInterface::DemoNetInterface()
{
   gNetInterface = this;
}

DemoNetInterface::~DemoNetInterface()
{
   if (gNetInterface == this)
      gNetInterface = nullptr;
}
