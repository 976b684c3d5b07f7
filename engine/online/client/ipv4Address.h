#pragma once
// Host addresses of the online client library: IPv4 only.
#include <cstdint>
#include <netinet/in.h>
#include <string>

/// The host's first IPv4 address, with the port: a dotted address is read as it is (never
/// blocking), a name is looked up (blocking). False when it does not resolve, resolves to
/// 0.0.0.0, or the port is outside 1 to 65535.
bool resolveIPv4(const std::string& host, int32_t port, sockaddr_in& address);
