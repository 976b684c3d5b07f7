#pragma once
// The online layer's start-up and shutdown with the application.
namespace RuxSdk
{
/// Starts the datagram transport's library; false when it cannot start (online play
/// over datagrams then fails to connect, over TCP it still works).
bool initialize();
/// Ends a manager the script left behind, closing its connections.
bool shutdown();
} // namespace RuxSdk
