#pragma once
// A non-blocking TCP listening socket, shared by the server's text services and its
// login pages.
#include <cstdint>

/// Listens at host (network order) and port (0 picks a free one); the socket, or -1 when
/// it could not be made, bound or put to listen. `boundPort` receives the port taken.
int openTcpListener(uint32_t host, uint16_t port, uint16_t* boundPort);
