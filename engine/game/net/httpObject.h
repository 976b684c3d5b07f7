#pragma once
// A TCP object that fetches one resource over plain HTTP/1.1: the script gives an
// address, a path and a query (and, for post, a form body); once connected the object
// sends the request, skips the status line and the headers, undoes chunked transfer
// coding and hands the body to the script line by line through "onLine". There is no
// TLS. Subclasses may send another request and watch the status line and headers.
#include "game/net/tcpObject.h"

#include <string>

class HTTPObject : public TCPObject
{
   typedef TCPObject Parent;

public:
   /// Where the response is.
   enum ParseState : S32
   {
      StatusLine = 0,
      Headers = 1,
      ChunkSize = 2,
      Body = 3, ///< the body, or the data of a chunk
      Done = 4, ///< what arrives is dropped
   };

   /// The request target may not be longer; its encoded form not longer than this, less one.
   static constexpr U32 MaxTargetBytes = 8192;

   /// Fetches the path (with "?query" when a query is given, even empty) from the address.
   void get(const char* address, const char* path, const char* query);
   /// Sends the form body to the path (with "?query" when the query is not empty).
   void post(const char* address, const char* path, const char* query, const char* postText);

   U32 onReceive(U8* bytes, U32 length) override;
   void onLine(const char* line) override;
   void onConnected() override;
   void onConnectFailed() override;
   void onDisconnect() override;

   ParseState getParseState() const { return mState; }
   /// The target percent-encoded as requests carry it: control bytes, space, bytes from
   /// 128 up and " # $ % & ' + - _ ~ become %XX; it stops short of MaxTargetBytes.
   static std::string encodeRequestTarget(const std::string& target);

   DECLARE_CONOBJECT(HTTPObject);

protected:
   /// The whole request sent once connected.
   virtual std::string buildRequest() const;
   /// The response's first line.
   virtual void onStatusLine(const char* line);
   /// A header line (not the empty line that ends them); this one notes chunked coding.
   virtual void onHeaderLine(const char* line);
   /// A line of the body; this one is the script's "onLine".
   virtual void onBodyLine(const char* line);

   /// The request target: the path, and "?query" when there is a query.
   std::string requestTarget() const;
   /// The address up to its port, without an "ip:" prefix.
   std::string hostName() const;

   std::string mAddress;
   std::string mPath;
   std::string mQuery;
   bool mHasQuery = false;
   std::string mPostText;
   bool mIsPost = false;

private:
   /// Forgets the request's address, path, query and body.
   void releaseRequest();
   void readChunkSize(const char* line);
   /// The body is over: a pending partial line is heard, the rest of the response is not.
   void endBody();

   ParseState mState = StatusLine;
   bool mChunked = false;
   S32 mChunkLeft = 0;
   /// A partial line set aside while a chunk-size line is read.
   std::string mSavedLine;
};
