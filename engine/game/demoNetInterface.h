#pragma once
// The application's network interface: the process-wide object that receives
// datagrams, sends the packets of every connection each frame and times connections
// out. The server queries it answers come with the query layer; the rest is the
// connection layer's NetInterface.
#include "sim/netInterface.h"

class DemoNetInterface : public NetInterface
{
};
