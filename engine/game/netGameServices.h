#pragma once
// Connects the networking objects of script to the application object: the global
// table of tagged strings lives from library start-up to shutdown, and the
// stream-socket events go to the TCP objects that own their sockets.

namespace GameServices
{
void installNetworking();
} // namespace GameServices
