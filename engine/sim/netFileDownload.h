#pragma once
// The two events of file download: the requesting end's list of missing files, and the
// pieces of the file being sent (NetConnection's sendFile and chunkReceived).
#include "sim/netEvent.h"

#include <string>
#include <vector>

/// The names of missing files, sent by the requesting end.
class FileDownloadRequestEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   static constexpr U32 MaxNames = 31;

   FileDownloadRequestEvent() = default;
   /// Takes the first names that fit one request, printing each.
   explicit FileDownloadRequestEvent(const std::vector<std::string>& names);

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   /// Sends the first of the files this end serves, or tells the peer to ask again.
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(FileDownloadRequestEvent);

private:
   U32 mCount = 0;
   char mNames[MaxNames][256] = {};
};

/// A piece of the file being sent; an empty one says the sender lacks the file.
class FileChunkEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   static constexpr U32 MaxLength = 63;

   FileChunkEvent() = default;
   /// A chunk of `length` bytes (at most MaxLength are kept).
   FileChunkEvent(const U8* data, U32 length);

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   /// On the sending end, a delivered chunk of the file lets the next one go.
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

   DECLARE_CONOBJECT(FileChunkEvent);

private:
   U8 mData[MaxLength + 1] = {};
   U32 mLength = 0;
};
