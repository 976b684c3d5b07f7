/*
 * Sends one HTTP request when the TCP connection opens and parses the response as a state machine.
 * get and post store the request and connect; onConnected then builds and sends it. onReceive
 * takes at most one line per call and passes it to onLine while the status line, headers or chunk
 * sizes are read, or directly to onBodyLine for body text. With chunked coding the state
 * alternates between ChunkSize and Body until a zero or unusable size ends the body.
 */
#include "game/net/httpObject.h"

#include "console/console.h"
#include "console/consoleObject.h"

#include <cstring>
#include <strings.h>

IMPLEMENT_CONOBJECT(HTTPObject);

namespace
{
// The percent sign is itself encoded, so a target already holding "%20" goes out as "%2520".
bool needsEncoding(U8 c)
{
   return c < 32 || c >= 128 || (c != 0 && std::strchr(" \"#$%&'+-_~", c) != nullptr);
}

/// The value of a hexadecimal digit, or -1.
S32 hexDigitValue(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
   if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
   return -1;
}

// The largest value that mChunkLeft, an S32, can hold.
constexpr U64 MaxChunkSize = 0x7FFFFFFF;
} // namespace

void HTTPObject::releaseRequest()
{
   mAddress.clear();
   mPath.clear();
   mQuery.clear();
   mHasQuery = false;
   mPostText.clear();
   mIsPost = false;
}

void HTTPObject::get(const char* address, const char* path, const char* query)
{
   releaseRequest();
   // releaseRequest does not touch this piece. Left over from an earlier response, it would be
   // restored in front of this one's first chunk.
   mSavedLine.clear();
   mAddress = address;
   mPath = path;
   mHasQuery = query != nullptr;
   if (query)
      mQuery = query;
   // Comes last because onConnected builds the request from the fields set above.
   connect(address);
}

void HTTPObject::post(const char* address, const char* path, const char* query, const char* postText)
{
   releaseRequest();
   mSavedLine.clear();
   mAddress = address;
   mPath = path;
   // The query is read unconditionally, so unlike in get it must not be null.
   mHasQuery = query[0] != '\0';
   mQuery = query;
   mIsPost = true;
   mPostText = postText;
   connect(address);
}

//------------------------------------------------------------------------------

std::string HTTPObject::encodeRequestTarget(const std::string& target)
{
   static const char hexDigits[] = "0123456789ABCDEF";
   std::string encoded;
   for (const char c : target)
   {
      // Room is kept for a three-byte escape and one byte more. Encoding goes on at 8188 bytes and
      // can reach 8191, but stops above 8188, so no escape is split.
      if (MaxTargetBytes - encoded.size() < 4)
         break;
      const U8 byte = U8(c);
      if (needsEncoding(byte))
      {
         encoded += '%';
         encoded += hexDigits[byte >> 4];
         encoded += hexDigits[byte & 15];
      }
      else
         encoded += c;
   }
   return encoded;
}

std::string HTTPObject::requestTarget() const
{
   return mHasQuery ? mPath + "?" + mQuery : mPath;
}

std::string HTTPObject::hostName() const
{
   const char* host = mAddress.c_str();
   if (strncasecmp(host, "ip:", 3) == 0)
      host += 3;
   // Without a colon strcspn gives the full length; "IP:host:80" gives "host".
   return std::string(host, std::strcspn(host, ":"));
}

std::string HTTPObject::buildRequest() const
{
   // "Connection: close": a server that keeps the connection open would hold back the
   // end of the body, and with it the last partial line and onDisconnect.
   std::string request = (mIsPost ? "POST " : "GET ") + encodeRequestTarget(requestTarget()) +
                         " HTTP/1.1\r\nHost: " + hostName() + "\r\nConnection: close\r\n";
   if (mIsPost)
      request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 std::to_string(mPostText.size()) + "\r\n\r\n" + mPostText;
   else
      request += "\r\n";
   return request;
}

//------------------------------------------------------------------------------

void HTTPObject::onConnected()
{
   // Becomes null if the object is deleted during the parent's handler, after which no member may
   // be touched.
   SimObjectPtr<HTTPObject> alive(this);
   Parent::onConnected();
   if (!alive)
      return;
   const std::string request = buildRequest();
   send(reinterpret_cast<const U8*>(request.data()), U32(request.size()));
   // Parsing starts afresh for each connection; a state left at Done would drop the whole new
   // response.
   mState = StatusLine;
   mChunked = false;
}

void HTTPObject::onConnectFailed()
{
   releaseRequest();
   Parent::onConnectFailed();
}

void HTTPObject::onDisconnect()
{
   // Cleared before the parent's handler runs, so a request started from within that handler keeps
   // its fields.
   releaseRequest();
   Parent::onDisconnect();
}

// Returns the number of bytes used, which can be less than length; the rest has to be offered
// again. The completed line lives in a local string, so it stays valid even if its handler deletes
// the object.
U32 HTTPObject::onReceive(U8* bytes, U32 length)
{
   if (mState == Done)
      return length;
   std::string completed;
   if (mState != Body)
   {
      const LineSplitter::Taken taken = processLine(bytes, length, completed);
      if (taken.line)
         onLine(taken.line);
      return taken.count;
   }

   // Body lines go out last, whatever the state has become: the script may delete the object.
   const bool chunkEndsHere = mChunked && length >= U32(mChunkLeft);
   // The splitter sees no byte beyond the chunk. With 10 bytes left and 50 received it is shown
   // 10, and the others wait to be parsed as the next size line.
   const LineSplitter::Taken taken = processLine(bytes, chunkEndsHere ? U32(mChunkLeft) : length, completed);
   if (mChunked)
   {
      mChunkLeft -= S32(taken.count);
      if (mChunkLeft == 0)
      {
         // A line that goes on in the next chunk waits while the size line is read.
         mSavedLine = mLines.release();
         mState = ChunkSize;
      }
   }
   if (taken.line)
      onBodyLine(taken.line);
   return taken.count;
}

void HTTPObject::onLine(const char* line)
{
   switch (mState)
   {
   case StatusLine:
      // Set before the hook, so nothing here writes to the object after the hook returns.
      mState = Headers;
      onStatusLine(line);
      break;
   case Headers:
      if (line[0] == '\0')
         mState = mChunked ? ChunkSize : Body;
      else
         onHeaderLine(line);
      break;
   case ChunkSize: readChunkSize(line); break;
   case Body:
   case Done: onBodyLine(line); break;
   }
}

void HTTPObject::onStatusLine(const char*) {}

void HTTPObject::onHeaderLine(const char* line)
{
   if (strcasecmp(line, "transfer-encoding: chunked") == 0)
      mChunked = true;
}

void HTTPObject::onBodyLine(const char* line)
{
   Parent::onLine(line);
}

void HTTPObject::readChunkSize(const char* line)
{
   // The line break after a chunk's data.
   if (line[0] == '\0')
      return;
   U64 size = 0;
   const char* digit = line;
   // Stops at the first character that is no digit, so "1A;x" gives 26. The size test in the loop
   // ends it long before 64 bits could overflow.
   for (; hexDigitValue(*digit) >= 0 && size <= MaxChunkSize; digit++)
      size = size * 16 + U64(hexDigitValue(*digit));
   // Restored before the outcome is decided, so either endBody flushes the piece or the next chunk
   // continues it: "hel" and "lo" from two chunks become one line, "hello".
   mLines.restore(std::move(mSavedLine));
   mSavedLine.clear();
   if (digit == line || size > MaxChunkSize)
   {
      Con::warnf("HTTPObject %s: a chunk size that is no hexadecimal number below 2^31 ends the body.", getIdString());
      endBody();
   }
   else if (size == 0)
      endBody();
   else
   {
      mChunkLeft = S32(size);
      mState = Body;
   }
}

void HTTPObject::endBody()
{
   // Set before the flush because the flushed line reaches script, which may delete the object.
   // onLine still treats a line in this state as body text.
   mState = Done;
   flushPendingLine();
}
