/*
 * Holds what the TCP and ENet connections share: a connect records its number and completion
 * through begin, complete reports the result, and deliver parses received text and routes it to
 * the system or user receiver. The number from begin marks the packets, so it must precede
 * delivery.
 */
#include "online/client/asyncConnection.h"

void AsyncConnection::setSystemReceiver(const SystemReceiver& receiver)
{
   if (receiver.isSet())
      mSystemReceiver = receiver;
}

void AsyncConnection::setUserReceiver(const UserReceiver& receiver)
{
   if (receiver.isSet())
      mUserReceiver = receiver;
}

void AsyncConnection::begin(uint32_t number, const Completion& completion)
{
   mNumber = number;
   mCompletion = completion;
}

void AsyncConnection::complete(bool success) const
{
   // A copy: the completion may connect this very object again, replacing its own record.
   const Completion completion = mCompletion;
   completion(success);
}

void AsyncConnection::deliver(std::string_view text) const
{
   AsyncPacket packet = AsyncPacket::Parse(mNumber, text);
   if (packet.isSystem)
   {
      // Called through a copy, so that the receiver may be replaced while it runs.
      const SystemReceiver receiver = mSystemReceiver;
      receiver(packet);
   }
   else
   {
      const UserReceiver receiver = mUserReceiver;
      receiver(UserMessage{std::move(packet.name), std::move(packet.args)});
   }
}
