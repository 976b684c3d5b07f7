// Script HTTP objects: the response parser fed in pieces of every size (status line and
// headers skipped, chunked coding undone, chunk sizes that end the body), and requests
// to a loopback stub server (the encoded target, the Host header, posts, and the same
// object fetching again after a bad response).
#include "game/net/httpObject.h"
#include "harness/loopbackClient.h"
#include "netObjectTest.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
const char* const WebScript = R"(
function Web::onLine(%this, %line) { echo("body [" @ %line @ "]"); }
function Web::onDisconnect(%this) { echo("web disconnect"); }
)";

/// A server on loopback that takes one request at a time and answers it as told.
class StubServer
{
public:
   StubServer() : mListener(morvel::test::openLoopbackListener(&mPort, true)) {}
   ~StubServer()
   {
      closeConnection();
      ::close(mListener);
   }
   int port() const { return mPort; }

   /// Runs the socket layer until a client has sent a whole request (its headers, and as
   /// many body bytes as it announced); returns the request, or what came within three seconds.
   std::string awaitRequest()
   {
      std::string request;
      morvel::test::pumpSocketsUntil([&] {
         if (mConnection < 0)
            mConnection = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK);
         char buffer[4096];
         ssize_t n;
         while (mConnection >= 0 && (n = ::recv(mConnection, buffer, sizeof(buffer), 0)) > 0)
            request.append(buffer, size_t(n));
         return isWhole(request);
      });
      return request;
   }

   /// Sends the response and closes the connection.
   void respond(const std::string& response)
   {
      ::send(mConnection, response.data(), response.size(), MSG_NOSIGNAL);
      closeConnection();
   }

private:
   static bool isWhole(const std::string& request)
   {
      const size_t headersEnd = request.find("\r\n\r\n");
      if (headersEnd == std::string::npos)
         return false;
      size_t bodyLength = 0;
      const char* lengthHeader = strcasestr(request.c_str(), "\r\nContent-Length: ");
      if (lengthHeader && size_t(lengthHeader - request.c_str()) < headersEnd)
         bodyLength = std::strtoul(lengthHeader + 18, nullptr, 10);
      return request.size() >= headersEnd + 4 + bodyLength;
   }
   void closeConnection()
   {
      if (mConnection >= 0)
         ::close(mConnection);
      mConnection = -1;
   }

   int mPort = 0;
   int mListener;
   int mConnection = -1;
};

constexpr S32 FakeTag = 5000;
} // namespace

class HTTPObjectTest : public NetObjectTest
{
protected:
   void SetUp() override
   {
      NetObjectTest::SetUp();
      Con::evaluate(WebScript);
   }

   /// What the script heard as body lines and the end of the connection, in order.
   std::vector<std::string> heard() const
   {
      std::vector<std::string> lines;
      for (const std::string& text : capture.texts())
         if (text.rfind("body [", 0) == 0 || text == "web disconnect")
            lines.push_back(text);
      return lines;
   }

   /// Feeds the response to a fresh object, `piece` bytes per receive, then the end of the connection.
   void feed(const std::string& response, size_t piece)
   {
      Con::evaluatef("new HTTPObject(Web, %d);", FakeTag);
      for (size_t at = 0; at < response.size(); at += piece)
         receive(FakeTag, response.substr(at, piece));
      notify(FakeTag, ConnectedNotifyEvent::Disconnected);
      Con::evaluate("Web.delete();");
   }
};

TEST_F(HTTPObjectTest, ResponsesGiveTheirBodyLinesHoweverTheyArriveInPieces)
{
   struct Case
   {
      const char* what;
      std::string response;
      std::vector<std::string> lines; ///< without the final "web disconnect"
      bool warns = false;
   };
   const std::vector<Case> cases = {
      {"a chunk ending inside a line, and trailers after the last chunk",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nab\ncd\r\n4\r\nef\ng\r\n0\r\nX-Trailer: 1\r\n\r\nafter\n",
       {"body [ab]", "body [cdef]", "body [g]"}},
      {"a size with an extension",
       "HTTP/1.1 200 OK\r\ntransfer-encoding: CHUNKED\r\n\r\n1a;ext=1\r\nabcdefghijklm\nnopqrstuvwxy\r\n0\r\n\r\n",
       {"body [abcdefghijklm]", "body [nopqrstuvwxy]"}},
      {"a list of codings is not chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n3\r\nab\n\r\n0\r\n\r\n",
       {"body [3]", "body [ab]", "body []", "body [0]", "body []"}},
      {"extra spaces are not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding:  chunked\r\n\r\n2\r\nhi\r\n",
       {"body [2]", "body [hi]"}},
      {"a size without a digit ends the body",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\nmore\n", {"body [ab]"}, true},
      {"a size beyond the counter ends the body",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000000\r\nmore\n", {}, true},
      {"a plain body, its last line ended by the close", "HTTP/1.0 404 Not Found\r\nServer: x\r\n\r\nabc\r\ndef\nxy",
       {"body [abc]", "body [def]", "body [xy]"}},
   };
   for (const Case& test : cases)
      for (const size_t piece : {size_t(1), size_t(2), size_t(7), test.response.size()})
      {
         capture.clear();
         feed(test.response, piece);
         std::vector<std::string> expected = test.lines;
         expected.push_back("web disconnect");
         EXPECT_EQ(heard(), expected) << test.what << ", pieces of " << piece;
         const std::vector<std::string> warnings = printedStartingWith("HTTPObject ");
         EXPECT_EQ(warnings.size(), test.warns ? 1u : 0u) << test.what << ", pieces of " << piece;
         for (const std::string& warning : warnings)
            EXPECT_NE(warning.find(": a chunk size that is no hexadecimal number below 2^31 ends the body."),
                      std::string::npos);
      }
}

TEST_F(HTTPObjectTest, RequestTargetsArePercentEncodedUpToTheirLimit)
{
   EXPECT_EQ(HTTPObject::encodeRequestTarget("/a b/caf\xe9?x=1&y=2+3"), "/a%20b/caf%E9?x=1%26y=2%2B3");
   EXPECT_EQ(HTTPObject::encodeRequestTarget("-_~\"#$%'\t/?=:Az09"), "%2D%5F%7E%22%23%24%25%27%09/?=:Az09");
   EXPECT_EQ(HTTPObject::encodeRequestTarget(""), "");
   // Encoding stops when fewer than four bytes of room remain in 8192.
   EXPECT_EQ(HTTPObject::encodeRequestTarget(std::string(9000, 'a')).size(), 8189u);
   EXPECT_EQ(HTTPObject::encodeRequestTarget(std::string(9000, '&')).size(), 8190u);
}

TEST_F(HTTPObjectTest, GetAndPostReachTheServerAndTheObjectFetchesAgainAfterABadResponse)
{
   StubServer server;
   Con::evaluate("new HTTPObject(Web);");

   Con::evaluatef("Web.get(\"localhost:%d\", \"/caf\\xe9 au-lait\", \"x=1&y=2\");", server.port());
   EXPECT_EQ(server.awaitRequest(),
             "GET /caf%E9%20au%2Dlait?x=1%26y=2 HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
   server.respond("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nok\n\r\nzz\r\n");
   ASSERT_TRUE(pumpUntilPrinted("web disconnect"));
   EXPECT_EQ(heard(), (std::vector<std::string>{"body [ok]", "web disconnect"}));
   EXPECT_EQ(printedStartingWith("HTTPObject ").size(), 1u);

   capture.clear();
   Con::evaluatef("Web.post(\"IP:127.0.0.1:%d\", \"/form\", \"\", \"name=Ann&score=3\");", server.port());
   EXPECT_EQ(server.awaitRequest(),
             "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 16\r\n\r\nname=Ann&score=3");
   server.respond("HTTP/1.1 200 OK\r\n\r\nthanks\n");
   ASSERT_TRUE(pumpUntilPrinted("web disconnect"));
   EXPECT_EQ(heard(), (std::vector<std::string>{"body [thanks]", "web disconnect"}));

   // An explicitly empty query is kept in a get.
   capture.clear();
   Con::evaluatef("Web.get(\"127.0.0.1:%d\", \"/\", \"\");", server.port());
   EXPECT_EQ(server.awaitRequest(),
             "GET /? HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
   server.respond("");
   EXPECT_TRUE(pumpUntilPrinted("web disconnect"));
   Con::evaluate("Web.delete();");
}
