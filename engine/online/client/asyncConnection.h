#pragma once
// One of the client's four connections: a transport that carries NUL-terminated lobby
// texts to and from one server. Nothing runs in the background: the owner polls, and the
// connection reports its connect result and each received message through delegates
// called from inside poll (or, for a connect that fails at once, from inside connect).
#include "online/client/asyncDelegate.h"
#include "online/client/asyncPacket.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class AsyncConnection
{
public:
   /// True once the connection is up; false when connecting fails (over TCP also when an
   /// established connection fails).
   using Completion = AsyncDelegate<void(bool)>;
   using SystemReceiver = AsyncDelegate<void(const AsyncPacket&)>;
   using UserReceiver = AsyncDelegate<void(const UserMessage&)>;

   virtual ~AsyncConnection() = default;

   /// Starts connecting to host:port; `number` (1 to 4) is stamped on every received packet.
   virtual void connect(const std::string& host, int32_t port, uint32_t number, const Completion& completion) = 0;
   virtual void close() = 0;
   /// Advances connecting, receiving and sending; false when the connection failed or ended.
   virtual bool poll() = 0;
   /// Queues or sends the bytes: the text with its NUL (length = text length + 1).
   virtual bool send(const char* data, size_t length, bool reliable) = 0;

   /// Sets who receives the system messages; an unset delegate keeps the current one.
   void setSystemReceiver(const SystemReceiver& receiver);
   /// Sets who receives the user messages; an unset delegate keeps the current one.
   void setUserReceiver(const UserReceiver& receiver);

protected:
   /// Keeps the number and the completion of a new connect.
   void begin(uint32_t number, const Completion& completion);
   /// Reports the connect result (or the loss of the connection).
   void complete(bool success) const;
   /// Parses one received text and hands it to the receiver of its kind.
   void deliver(std::string_view text) const;

private:
   uint32_t mNumber = 0;
   Completion mCompletion;
   SystemReceiver mSystemReceiver;
   UserReceiver mUserReceiver;
};

/// A connection over a non-blocking TCP socket.
std::unique_ptr<AsyncConnection> makeTcpConnection();
/// A reliable UDP connection through ENet (2 channels).
std::unique_ptr<AsyncConnection> makeEnetConnection();
