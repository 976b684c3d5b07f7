#pragma once
// The login pages over plain HTTP: "GET /login/<name>" (any query) answers the page the
// game's login window reads, naming the account's token and the lobby's address in the
// elements MP_result ("SUCCESS"), MP_message, MP_token, MP_host and MP_port; any other
// request, or a name without an account, is 404. One request per connection, closed after
// the answer. It hands tokens to whoever asks, so it is for the local server only.
#include "accounts.h"

#include <cstdint>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

class LoginPages
{
public:
   /// The lobby's address the pages name.
   LoginPages(const Accounts& accounts, std::string lobbyHost, uint16_t lobbyPort);
   ~LoginPages();
   LoginPages(const LoginPages&) = delete;
   LoginPages& operator=(const LoginPages&) = delete;

   /// Listens on the IPv4 address (network order) and port (0: the system chooses).
   bool listen(uint32_t address, uint16_t port);
   uint16_t port() const { return mPort; }
   void watch(std::vector<pollfd>& waits) const;
   /// Accepts, reads requests and writes answers, whatever is ready.
   void poll();

   /// The whole HTTP response to a request's head (the lines up to the empty one).
   std::string answer(std::string_view requestHead) const;

   /// The request head may not be longer; a longer one is answered 400.
   static constexpr size_t MaxRequestBytes = 8192;

private:
   struct Peer;

   std::string page(const Account& account) const;

   const Accounts& mAccounts;
   std::string mLobbyHost;
   uint16_t mLobbyPort;
   int mListener = -1;
   uint16_t mPort = 0;
   std::vector<std::unique_ptr<Peer>> mPeers;
};
