/*
 * Carries NUL-framed texts between non-blocking sockets and the handlers of the base class. Each
 * poll accepts waiting connections, then serves the peers in turn: read, release one paced piece,
 * write out the queue. The send methods only queue bytes, so the writing waits for the peer's next
 * turn. A closed peer stays in the list with socket -1 until the pass ends, which lets handlers
 * close peers while the list is being walked.
 */
#include "tcpService.h"

#include "tcpListener.h"

#include <algorithm>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
/// What may wait for one peer: room for fault texts well over the framing cap.
constexpr size_t PeerSendCap = 16 * TextFraming::MaxTextBytes;
}

struct TcpService::Peer
{
   int id = 0;
   int socket = -1;
   TextReceiveBuffer received;
   TextSendQueue toSend{PeerSendCap};
   std::deque<std::string> paced; ///< pieces sent one per pass
};

TcpService::TcpService(std::string name) : Service(std::move(name))
{
}

// Closes the sockets directly instead of through close(), so no closed handler is called during
// destruction.
TcpService::~TcpService()
{
   refuse();
   for (auto& peer : mPeers)
      if (peer->socket >= 0)
         ::close(peer->socket);
}

bool TcpService::listen(uint32_t host, uint16_t port)
{
   mListener = openTcpListener(host, port, &mPort);
   return mListener >= 0;
}

bool TcpService::watch(std::vector<pollfd>& waits) const
{
   if (mListener >= 0)
      waits.push_back({mListener, POLLIN, 0});
   bool soon = false;
   for (const auto& peer : mPeers)
   {
      // POLLOUT is requested only while bytes wait; an idle socket is usually writable and would
      // wake the loop at once.
      const short events = short((mPaused ? 0 : POLLIN) | (peer->toSend.empty() ? 0 : POLLOUT));
      // A peer closed since the last sweep has socket -1 here, an entry the poll system call
      // ignores.
      waits.push_back({peer->socket, events, 0});
      soon = soon || !peer->paced.empty();
   }
   return soon;
}

void TcpService::poll()
{
   accept();
   // Handlers may send to or close any peer: closed peers are swept after the pass.
   for (size_t i = 0; i < mPeers.size(); ++i)
      serve(*mPeers[i]);
   std::erase_if(mPeers, [](const auto& peer) { return peer->socket < 0; });
}

void TcpService::accept()
{
   while (mListener >= 0)
   {
      // Fails once nobody is waiting, which is the normal way out of the loop.
      const int socket = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (socket < 0)
         return;
      // Each write goes out as soon as it is made: the split fault relies on it.
      const int noDelay = 1;
      ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
      auto peer = std::make_unique<Peer>();
      peer->id = mNextPeer++;
      peer->socket = socket;
      reportConnected(peer->id);
      // Such a peer never enters the list, but it uses up a number and the closed handler still
      // hears of it.
      if (mCloseAfterAccept)
         close(*peer, "closed after accept");
      else
         mPeers.push_back(std::move(peer));
   }
}

void TcpService::serve(Peer& peer)
{
   // The socket is tested again before each step, because a handler or a failed step may have
   // closed the peer meanwhile.
   if (peer.socket >= 0 && !mPaused)
   {
      const ReceiveStatus status =
         receiveTexts(peer.socket, peer.received, [&](std::string_view text) { received(peer.id, text); });
      if (status == ReceiveStatus::Failed)
         close(peer, "ended or failed");
   }
   if (peer.socket >= 0 && !peer.paced.empty())
   {
      append(peer, peer.paced.front());
      peer.paced.pop_front();
   }
   if (peer.socket >= 0 && !peer.toSend.flush(peer.socket))
      close(peer, "send failed");
}

void TcpService::queue(Peer& peer, std::string_view bytes)
{
   // Behind a text being split: whatever is sent meanwhile follows its last piece.
   if (!peer.paced.empty())
      peer.paced.emplace_back(bytes);
   else
      append(peer, bytes);
}

void TcpService::append(Peer& peer, std::string_view bytes)
{
   // A peer whose queue is full is dropped, which bounds the memory a client that stops reading
   // can take.
   if (peer.socket >= 0 && !peer.toSend.append(bytes.data(), bytes.size()))
      close(peer, "not reading");
}

void TcpService::close(Peer& peer, std::string_view why)
{
   if (peer.socket < 0)
      return;
   ::close(peer.socket);
   // Marked closed before closed() runs, so a handler that closes the same peer again returns
   // early and the peer is reported once.
   peer.socket = -1;
   peer.received.reset();
   peer.toSend.clear();
   peer.paced.clear();
   closed(peer.id, why);
}

void TcpService::closePeer(int peerId, std::string_view why)
{
   for (auto& peer : mPeers)
      if (peer->id == peerId)
         close(*peer, why);
}

void TcpService::sendText(int peerId, std::string_view text)
{
   for (auto& peer : mPeers)
      if (peer->id == peerId)
      {
         std::string framed(text);
         framed.push_back('\0');
         queue(*peer, framed);
      }
}

void TcpService::sendTexts(const std::vector<std::string>& texts)
{
   std::string bytes;
   for (const std::string& text : texts)
      bytes.append(text).push_back('\0');
   sendRaw(bytes);
}

void TcpService::sendRaw(std::string_view bytes)
{
   for (auto& peer : mPeers)
      queue(*peer, bytes);
}

void TcpService::sendSplit(std::string_view text, size_t pieceBytes)
{
   std::string framed(text);
   framed.push_back('\0');
   // A piece size of 0 would never advance the loop below. With size 4, "abcde" and its NUL make 6
   // bytes, sent as 4 and then 2.
   pieceBytes = std::max<size_t>(pieceBytes, 1);
   for (auto& peer : mPeers)
      for (size_t at = 0; at < framed.size(); at += pieceBytes)
         peer->paced.push_back(framed.substr(at, pieceBytes));
}

void TcpService::refuse()
{
   if (mListener >= 0)
      ::close(mListener);
   mListener = -1;
}

void TcpService::setPaused(bool paused)
{
   // While paused, watch stops asking for POLLIN and serve skips the read, so arriving bytes stay
   // in the kernel; sending goes on.
   mPaused = paused;
   // A small receive window makes a peer's sends back up soon, not after megabytes.
   const int window = paused ? 4096 : 0;
   for (auto& peer : mPeers)
      if (paused)
         ::setsockopt(peer->socket, SOL_SOCKET, SO_RCVBUF, &window, sizeof(window));
}

void TcpService::closePeers()
{
   for (auto& peer : mPeers)
      close(*peer, "closed by the fault script");
}
