#pragma once
// Stream sends that never lose bytes: what a non-blocking socket cannot take at once is
// kept in order and pushed on by later sends and by every pass of the main loop.
#include "platform/platformNet.h"

namespace SendQueue
{
/// Most bytes kept for one socket; a later send that would pass it would block instead.
static constexpr U32 MaxQueuedBytes = 1u << 20;

/// Sends the bytes, or keeps what the socket does not take now. WouldBlock when nothing
/// could be sent or kept; the bytes of a failed send are not kept.
Net::Error send(NetSocket socket, const U8* data, S32 length);
/// Pushes kept bytes on; a socket that fails loses its kept bytes (its reader sees the end).
void flushAll();
/// Drops what is kept for a socket being closed.
void forget(NetSocket socket);
}
