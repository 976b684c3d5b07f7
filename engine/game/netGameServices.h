#pragma once
// Connects the networking objects of script to the application object: the stream-socket
// events go to the TCP objects that own their sockets, and the server searches register
// their variable at start-up.

namespace GameServices
{
void installNetworking();
} // namespace GameServices
