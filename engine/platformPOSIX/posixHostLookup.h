#pragma once
// Host name lookups for the socket layer: a blocking lookup, and lookups on a worker
// thread whose results the main thread collects (the socket layer posts them as events).
#include "platform/types.h"

namespace HostLookup
{
/// The first IPv4 address of the host, blocking. False when the name does not resolve.
bool resolve(const char* host, U8 address[4]);

/// Queues a lookup on the worker thread; 0 when it cannot start (the name too long, or
/// no worker thread).
U32 start(const char* host);

struct Result
{
   U32 id;
   bool found;
   U8 address[4];
};
/// Takes one finished lookup, in the order they finished. Main thread only.
bool takeFinished(Result* result);

/// Forgets a lookup: its result is never delivered.
void cancel(U32 id);

/// Cancels every lookup and stops the worker thread.
void shutdown();
}
