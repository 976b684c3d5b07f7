// The event section of a data packet: posting events, writing the queued ones into a
// packet, reading and running the peer's in order, and what a delivered or lost packet
// means for the events it carried. Ordered events carry a 7-bit sequence (one bit when
// it follows the previous one); at most 126 may be in flight beyond the last one
// acknowledged, which keeps the 7-bit numbers unambiguous.
#include "sim/netConnection.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "sim/netEvent.h"

#include <climits>

namespace
{
constexpr S32 SequenceBits = 7;
constexpr S32 SequenceMask = (1 << SequenceBits) - 1;

/// Bits that must stay free behind an event: the ends of the event lists and the
/// head of the ghost section.
constexpr S32 PacketTrailerBits = 16;
/// Where an event starts in a packet that carries nothing else, at the most: the
/// longest packet header (57 bits), both rates (42), the end of the unordered events,
/// the event's flag and its sequence number.
constexpr S32 EmptyPacketEventStart = 57 + 42 + 1 + 1 + 1 + SequenceBits;

bool isOrdered(const NetEventNote* note)
{
   return note->event->getGuaranteeType() == NetEvent::OrderedReliable;
}

void appendNote(NetEventNote*& head, NetEventNote*& tail, NetEventNote* note)
{
   note->nextEvent = nullptr;
   if (tail)
      tail->nextEvent = note;
   else
      head = note;
   tail = note;
}

NetEventNote* popNote(NetEventNote*& head, NetEventNote*& tail)
{
   NetEventNote* note = head;
   head = note->nextEvent;
   if (!head)
      tail = nullptr;
   note->nextEvent = nullptr;
   return note;
}

/// Inserts a note into a list sorted by sequence, searching from `from` onwards (a
/// packet's notes come in rising order, so each search starts where the last ended);
/// returns the link after the note.
NetEventNote** insertBySequence(NetEventNote** from, NetEventNote* note)
{
   while (*from && (*from)->seqCount < note->seqCount)
      from = &(*from)->nextEvent;
   note->nextEvent = *from;
   *from = note;
   return &note->nextEvent;
}

void destroyList(NetEventNote*& head)
{
   while (NetEventNote* note = head)
   {
      head = note->nextEvent;
      NetEventNote::destroy(note);
   }
}

/// Releases an event that no note ever held.
void releaseUnheld(NetEvent* event)
{
   event->incRef();
   event->decRef();
}
} // namespace

//------------------------------------------------------------------------------
// Posting

bool NetConnection::queueEvent(NetEvent* event)
{
   if (!mSendingEvents)
   {
      releaseUnheld(event);
      return false;
   }
   if (!fitsEmptyPacket(event))
   {
      // Sent cut short, it would be reported delivered; it is never sent instead.
      Con::errorf("NetConnection::queueEvent - a %s is too big for a packet and was not sent.",
                  event->getClassName());
      releaseUnheld(event);
      return false;
   }
   NetEventNote* note = NetEventNote::create(event, -1);
   if (isOrdered(note))
   {
      note->seqCount = mNextSendEventSeq++;
      appendNote(mOrderedSendHead, mOrderedSendTail, note);
   }
   else
      appendNote(mUnorderedSendHead, mUnorderedSendTail, note);
   return true;
}

void NetConnection::postControlMessage(U32 message, U32 sequence, U32 ghostCount)
{
   queueEvent(new ConnectionMessageEvent(sequence, message, ghostCount));
}

bool NetConnection::eventFits(const BitStream* stream)
{
   return !stream->hasError() && stream->getCurPos() + PacketTrailerBits <= stream->getWriteLimit();
}

bool NetConnection::fitsEmptyPacket(NetEvent* event)
{
   U8 scratch[Net::MaxPacketDataSize];
   BitStream stream(scratch, sizeof(scratch));
   stream.setCurPos(U32(EmptyPacketEventStart + S32(AbstractClassRep::getClassBitSize(mNetClassGroup,
                                                                                    AbstractClassRep::NetClassTypeEvent))));
   event->pack(this, &stream);
   return eventFits(&stream);
}

//------------------------------------------------------------------------------
// Writing

void NetConnection::writeEventSection(BitStream* stream, PacketNotify* notify)
{
   NetEventNote* packetHead = nullptr;
   NetEventNote* packetTail = nullptr;
   const auto writeEvent = [this, stream](NetEvent* event) {
      stream->writeClassId(U32(event->getClassRep()->getClassId(mNetClassGroup)),
                           AbstractClassRep::NetClassTypeEvent, mNetClassGroup);
      event->pack(this, stream);
   };

   while (mUnorderedSendHead && !stream->isFull())
   {
      // An event that passes the write limit waits for the next packet.
      const BitStream::Mark before = stream->mark();
      stream->writeFlag(true);
      writeEvent(mUnorderedSendHead->event);
      if (!eventFits(stream))
      {
         stream->rewind(before);
         break;
      }
      appendNote(packetHead, packetTail, popNote(mUnorderedSendHead, mUnorderedSendTail));
   }
   stream->writeFlag(false);

   S32 previousSeq = -2;
   while (mOrderedSendHead && !stream->isFull() &&
          mOrderedSendHead->seqCount <= mLastAckedEventSeq + MaxOrderedEventsInFlight)
   {
      const BitStream::Mark before = stream->mark();
      const S32 seq = mOrderedSendHead->seqCount;
      stream->writeFlag(true);
      if (!stream->writeFlag(seq == previousSeq + 1))
         stream->writeInt(seq & SequenceMask, SequenceBits);
      writeEvent(mOrderedSendHead->event);
      if (!eventFits(stream))
      {
         stream->rewind(before);
         break;
      }
      previousSeq = seq;
      appendNote(packetHead, packetTail, popNote(mOrderedSendHead, mOrderedSendTail));
   }

   for (NetEventNote* note = packetHead; note; note = note->nextEvent)
      note->event->notifySent(this);
   notify->eventList = packetHead;
   stream->writeFlag(false);
}

//------------------------------------------------------------------------------
// Reading

NetEvent* NetConnection::readEvent(BitStream* stream)
{
   const S32 classId = stream->readClassId(AbstractClassRep::NetClassTypeEvent, mNetClassGroup);
   ConsoleObject* made =
      classId < 0 ? nullptr : AbstractClassRep::createByIds(mNetClassGroup, AbstractClassRep::NetClassTypeEvent, U32(classId));
   NetEvent* event = dynamic_cast<NetEvent*>(made);
   if (!event)
   {
      delete made;
      setPacketError("Invalid packet.");
      return nullptr;
   }
   const S32 direction = event->getClassRep()->getNetEventDir();
   if ((direction == AbstractClassRep::NetEventDirServerToClient && !isInitiatedHere()) ||
       (direction == AbstractClassRep::NetEventDirClientToServer && isInitiatedHere()))
   {
      delete event;
      setPacketError("Invalid Packet.");
      return nullptr;
   }
   event->setSourceId(S32(getId()));
   event->unpack(this, stream);
   // An event cut short by the end of the packet is no event.
   if (!hasPacketError() && stream->hasError())
      setPacketError("Invalid packet.");
   if (hasPacketError())
   {
      delete event;
      return nullptr;
   }
   return event;
}

void NetConnection::readEventSection(BitStream* stream)
{
   bool unorderedPhase = true;
   S32 previousSeq = -2;
   S32 lastInsertedSeq = INT_MIN;
   NetEventNote** insertPoint = &mReceiveWaitList;
   for (;;)
   {
      bool more = stream->readFlag();
      if (unorderedPhase && !more)
      {
         unorderedPhase = false;
         more = stream->readFlag();
      }
      if (!more)
         break;

      S32 seq = -1;
      if (!unorderedPhase)
      {
         seq = stream->readFlag() ? (previousSeq + 1) & SequenceMask : stream->readInt(SequenceBits);
         previousSeq = seq;
      }
      NetEvent* event = readEvent(stream);
      if (!event)
         break;

      if (unorderedPhase)
      {
         event->incRef();
         event->process(this);
         event->decRef();
         if (hasPacketError() || isRemoved())
            break;
         continue;
      }

      // The 7-bit number names the first sequence at or after the next one expected.
      S32 widened = (mNextRecvEventSeq & ~SequenceMask) | seq;
      if (widened < mNextRecvEventSeq)
         widened += SequenceMask + 1;
      if (widened <= lastInsertedSeq)
         insertPoint = &mReceiveWaitList;
      while (*insertPoint && (*insertPoint)->seqCount < widened)
         insertPoint = &(*insertPoint)->nextEvent;
      if (*insertPoint && (*insertPoint)->seqCount == widened)
      {
         // Already waiting: no honest peer sends it twice, and the list stays bounded.
         delete event;
         setPacketError("Invalid packet.");
         break;
      }
      insertPoint = insertBySequence(insertPoint, NetEventNote::create(event, widened));
      lastInsertedSeq = widened;
   }

   while (!isRemoved() && mReceiveWaitList && mReceiveWaitList->seqCount == mNextRecvEventSeq)
   {
      mNextRecvEventSeq++;
      NetEventNote* note = mReceiveWaitList;
      mReceiveWaitList = note->nextEvent;
      note->event->process(this);
      NetEventNote::destroy(note);
      if (hasPacketError())
         break;
   }
}

//------------------------------------------------------------------------------
// Delivery and loss

void NetConnection::eventsDelivered(PacketNotify* notify)
{
   NetEventNote** insertPoint = &mAckWaitList;
   NetEventNote* walk = notify->eventList;
   notify->eventList = nullptr;
   while (walk)
   {
      NetEventNote* next = walk->nextEvent;
      if (isOrdered(walk))
         insertPoint = insertBySequence(insertPoint, walk);
      else
      {
         walk->event->notifyDelivered(this, true);
         NetEventNote::destroy(walk);
      }
      walk = next;
   }
   // Ordered events are reported delivered in posting order, once all before them are.
   while (mAckWaitList && mAckWaitList->seqCount == mLastAckedEventSeq + 1)
   {
      mLastAckedEventSeq++;
      NetEventNote* note = mAckWaitList;
      mAckWaitList = note->nextEvent;
      note->event->notifyDelivered(this, true);
      NetEventNote::destroy(note);
   }
}

void NetConnection::eventsLost(PacketNotify* notify)
{
   NetEventNote** insertPoint = &mOrderedSendHead;
   NetEventNote* walk = notify->eventList;
   notify->eventList = nullptr;
   while (walk)
   {
      NetEventNote* next = walk->nextEvent;
      switch (walk->event->getGuaranteeType())
      {
      case NetEvent::OrderedReliable:
         // Resent in posting order, ahead of newer events.
         insertPoint = insertBySequence(insertPoint, walk);
         if (!walk->nextEvent)
            mOrderedSendTail = walk;
         break;
      case NetEvent::UnorderedReliable:
         walk->nextEvent = mUnorderedSendHead;
         mUnorderedSendHead = walk;
         if (!mUnorderedSendTail)
            mUnorderedSendTail = walk;
         break;
      default:
         walk->event->notifyDelivered(this, false);
         NetEventNote::destroy(walk);
         break;
      }
      walk = next;
   }
}

void NetConnection::releaseEvents()
{
   destroyList(mAckWaitList);
   destroyList(mUnorderedSendHead);
   destroyList(mOrderedSendHead);
   // Events received ahead of their turn are held too.
   destroyList(mReceiveWaitList);
   mUnorderedSendTail = mOrderedSendTail = nullptr;
}
