#pragma once
// Fetches the login page without holding up the frame: an http:// page through the
// socket layer (one GET, "Connection: close"), a file:// page from disk on the next
// pass of the simulation's events. No TLS, so no https://.
#include <functional>
#include <string>

class SimObject;

namespace LoginPageFetch
{
/// A page's bytes beyond this are not kept.
constexpr size_t MaxPageBytes = 1 << 20;

/// `loaded` false: the connection failed, the status was 400 or more, or the file could
/// not be read.
using Done = std::function<void(bool loaded, const std::string& page)>;

/// Starts fetching the address. `done` runs exactly once, later (never inside this call),
/// unless the returned object is deleted first. Null, with the reason in `error`, when
/// the address is not an http:// or file:// address this can open.
SimObject* start(const std::string& address, Done done, std::string& error);

/// An http:// address split for the request: "host:port" to connect to, the host, and
/// the request target exactly as in the address (bytes that cannot travel in a request
/// line percent-encoded). False when the address is no http:// address or is malformed.
struct HttpTarget
{
   std::string connectAddress;
   std::string host;
   std::string target;
};
bool splitHttpAddress(const std::string& address, HttpTarget& split, std::string& error);
} // namespace LoginPageFetch
