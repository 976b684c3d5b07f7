// The TCP transport: a non-blocking stream socket, polled. Received bytes are cut into
// texts at each NUL (a text may grow to the framing cap); sends wait in a bounded queue
// that each poll drains as far as the socket takes.
#include "online/client/asyncConnection.h"
#include "online/client/ipv4Address.h"
#include "online/client/textFraming.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
class TcpConnection final : public AsyncConnection
{
public:
   ~TcpConnection() override { close(); }

   void connect(const std::string& host, int32_t port, uint32_t number, const Completion& completion) override;
   void close() override;
   bool poll() override;
   bool send(const char* data, size_t length, bool reliable) override;

private:
   /// Looks whether the connect finished; always true (a refused connect reports false
   /// through the completion).
   bool pollConnecting();
   /// Closes a connection that failed and reports it.
   bool fail();

   int mSocket = -1;
   bool mConnected = false;
   TextReceiveBuffer mReceived;
   TextSendQueue mToSend;
};

void TcpConnection::connect(const std::string& host, int32_t port, uint32_t number, const Completion& completion)
{
   begin(number, completion);
   close();

   mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
   if (mSocket < 0)
   {
      complete(false);
      return;
   }
   sockaddr_in address;
   if (!resolveIPv4(host, port, address))
   {
      close();
      complete(false);
      return;
   }
   if (::connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 && errno != EINPROGRESS &&
       errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
   {
      close();
      complete(false);
   }
}

void TcpConnection::close()
{
   if (mSocket >= 0)
      ::close(mSocket);
   mSocket = -1;
   mConnected = false;
   mReceived.reset();
   mToSend.clear();
}

bool TcpConnection::poll()
{
   if (mSocket < 0)
      return true;
   if (!mConnected)
      return pollConnecting();

   const ReceiveStatus received = receiveTexts(mSocket, mReceived, [this](std::string_view text) { deliver(text); });
   if (received == ReceiveStatus::Failed)
      return fail();
   if (received == ReceiveStatus::Stopped)
      return true;
   if (!mToSend.flush(mSocket))
      return fail();
   return true;
}

bool TcpConnection::pollConnecting()
{
   pollfd watched{mSocket, POLLOUT, 0};
   const int ready = ::poll(&watched, 1, 0);
   if (ready == 0 || (ready < 0 && errno == EINTR))
      return true;

   int error = 0;
   socklen_t length = sizeof(error);
   if (ready < 0 || ::getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
   {
      close();
      complete(false);
      return true;
   }
   mConnected = true;
   complete(true);
   return true;
}

bool TcpConnection::fail()
{
   close();
   complete(false);
   return false;
}

bool TcpConnection::send(const char* data, size_t length, bool /*reliable: TCP always is*/)
{
   return mSocket >= 0 && mToSend.append(data, length);
}
}

std::unique_ptr<AsyncConnection> makeTcpConnection()
{
   return std::make_unique<TcpConnection>();
}
