/*
 * Serves small login pages over non-blocking sockets, driven by the caller's poll loop. watch adds
 * the sockets to wait for, and poll then accepts connections, gathers each request until its head
 * is complete, has answer build the response and writes it out. A peer moves one way, from reading
 * to writing to closed, and its answered flag marks the turn. The accounts are held by reference
 * and must outlive this object.
 */
#include "loginPages.h"

#include "report.h"
#include "tcpListener.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
/// The text made safe inside a double-quoted attribute or element text.
std::string escaped(std::string_view text)
{
   // Works in a single pass over the input, so the & of an added entity is not escaped again: a<b
   // becomes a&lt;b.
   std::string out;
   for (const char c : text)
      switch (c)
      {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
      }
   return out;
}

std::string response(std::string_view status, std::string_view body)
{
   // The length counts the body's bytes. "Connection: close" matches poll, which closes the socket
   // once the response is sent.
   return "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

std::string notFound()
{
   return response("404 Not Found", "<html><head><title>Not found</title></head><body></body></html>\n");
}
} // namespace

// One connection. toSend holds what is still unsent, and a socket of -1 marks the peer for removal
// at the end of poll.
struct LoginPages::Peer
{
   int socket = -1;
   std::string request;
   std::string toSend;
   bool answered = false;
};

LoginPages::LoginPages(const Accounts& accounts, std::string lobbyHost, uint16_t lobbyPort)
   : mAccounts(accounts), mLobbyHost(std::move(lobbyHost)), mLobbyPort(lobbyPort)
{
}

LoginPages::~LoginPages()
{
   // poll removes the peers it has closed before it returns, so each socket here is still open.
   for (const auto& peer : mPeers)
      ::close(peer->socket);
   if (mListener >= 0)
      ::close(mListener);
}

bool LoginPages::listen(uint32_t host, uint16_t port)
{
   mListener = openTcpListener(host, port, &mPort);
   return mListener >= 0;
}

void LoginPages::watch(std::vector<pollfd>& waits) const
{
   if (mListener >= 0)
      waits.push_back({mListener, POLLIN, 0});
   // An answered peer is watched for writing only, since nothing more is read from it.
   for (const auto& peer : mPeers)
      waits.push_back({peer->socket, short(peer->answered ? POLLOUT : POLLIN), 0});
}

void LoginPages::poll()
{
   // Takes waiting connections until accept4 fails. They are made non-blocking so that a slow
   // client cannot hold up the loop below.
   for (int socket; mListener >= 0 && (socket = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
   {
      mPeers.push_back(std::make_unique<Peer>());
      mPeers.back()->socket = socket;
   }
   for (auto& peer : mPeers)
   {
      char bytes[4096];
      ssize_t count = 0;
      while (!peer->answered && (count = ::recv(peer->socket, bytes, sizeof(bytes), 0)) > 0)
      {
         peer->request.append(bytes, size_t(count));
         // Searches all that has arrived, not just the new bytes, because the empty line may be
         // split between two reads.
         const size_t headEnd = peer->request.find("\r\n\r\n");
         // Answers as soon as the head is complete or the limit is passed. 8193 bytes with no end
         // of head give a 400, as does a head that ends beyond byte 8192; bytes after the head may
         // exceed the limit.
         if (headEnd != std::string::npos || peer->request.size() > MaxRequestBytes)
         {
            peer->toSend = headEnd == std::string::npos || headEnd > MaxRequestBytes
                              ? response("400 Bad Request", "")
                              : answer(std::string_view(peer->request).substr(0, headEnd));
            peer->answered = true;
         }
      }
      // Zero means the client closed its side. EAGAIN only means nothing more has come yet, so the
      // peer is kept for the next pass.
      const bool gone = count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
      if (!peer->answered && gone)
      {
         ::close(peer->socket);
         peer->socket = -1;
         continue;
      }
      // A send may take only part of the text. The rest stays in toSend for a later pass, and
      // MSG_NOSIGNAL makes a closed connection an error instead of a signal that would end the
      // process.
      while (!peer->toSend.empty())
      {
         const ssize_t sent = ::send(peer->socket, peer->toSend.data(), peer->toSend.size(), MSG_NOSIGNAL);
         if (sent <= 0)
            break;
         peer->toSend.erase(0, size_t(sent));
      }
      // Text left over means the last send did not succeed, so errno is from that call; a full
      // socket buffer is no failure.
      const bool sendFailed = !peer->toSend.empty() && errno != EAGAIN && errno != EWOULDBLOCK;
      if (peer->answered && (peer->toSend.empty() || sendFailed))
      {
         ::close(peer->socket);
         peer->socket = -1;
      }
   }
   // Removed after the loop, since erasing inside it would invalidate its iterators.
   std::erase_if(mPeers, [](const auto& peer) { return peer->socket < 0; });
}

std::string LoginPages::answer(std::string_view requestHead) const
{
   const std::string_view prefix = "GET /login/";
   // A head of one line has no line break left, so find gives npos and min falls back to the whole
   // length.
   const size_t lineEnd = std::min(requestHead.find("\r\n"), requestHead.size());
   const std::string_view line = requestHead.substr(0, lineEnd);
   if (line.substr(0, prefix.size()) != prefix)
   {
      report("login page: not a login page request");
      return notFound();
   }
   const std::string_view target = line.substr(prefix.size());
   // The name ends at the query or at the space before the HTTP version: "ann?x=1 HTTP/1.1" gives
   // "ann".
   const std::string_view name = target.substr(0, target.find_first_of("? "));
   const Account* account = mAccounts.byName(name);
   if (!account)
   {
      report("login page: no such account");
      return notFound();
   }
   report("login page for %s", account->card.name.c_str());
   return response("200 OK", page(*account));
}

std::string LoginPages::page(const Account& account) const
{
   // Escapes each value here, so callers pass plain text; the ids go in as they are and must be
   // plain literals.
   auto element = [](const char* id, std::string_view value) {
      return "<input type=\"hidden\" id=\"" + std::string(id) + "\" value=\"" + escaped(value) + "\">\n";
   };
   return "<html><head><title>Logged on</title></head><body>\n<p>Welcome, " + escaped(account.card.name) +
          ".</p>\n" + element("MP_result", "SUCCESS") + element("MP_message", "Welcome, " + account.card.name) +
          element("MP_token", account.token) + element("MP_host", mLobbyHost) +
          element("MP_port", std::to_string(mLobbyPort)) + "</body></html>\n";
}
