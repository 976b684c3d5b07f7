#pragma once
// ENet's process-wide start-up, shared by the client's transport and the lobby server.
#include <cstddef>

namespace EnetLibrary
{
/// Channels of every ENet connection of the lobby protocol (texts travel on channel 0).
inline constexpr size_t ChannelCount = 2;

/// Starts ENet on first use (and stops it at exit); false when it cannot start.
bool ready();
}
