#pragma once
// Connects the networking objects of script to the application object: the global
// table of tagged strings lives from library start-up to shutdown, the stream-socket
// events go to the TCP objects that own their sockets, and the server searches register
// their variable at start-up.

namespace GameServices
{
void installNetworking();
} // namespace GameServices
