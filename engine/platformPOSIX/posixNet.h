#pragma once
// What a waiting main loop learns from the socket layer.
#include <poll.h>

#include <vector>

namespace Net
{
/// Adds the sockets whose traffic process() handles (the datagram socket, the listening,
/// connecting and reading stream sockets), so that a waiting loop wakes for them.
void addSocketsToWaitFor(std::vector<pollfd>& waited);
} // namespace Net
