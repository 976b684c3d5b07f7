/*
 * Splits a page address, then delivers the page's text to a callback through a simulation object
 * that deletes itself. An http address is split into host, port and target and fetched over a
 * connection; the status line and body lines are collected until the disconnect decides whether
 * the page counts as loaded. A file address is read by an event posted to the same kind of object.
 * Both ways end in finish, which releases the object before running the callback.
 */
#include "online/loginPageFetch.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "game/net/httpObject.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

namespace
{
bool hasPrefixNoCase(const std::string& text, const char* prefix)
{
   return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

/// Bytes that would end or break the request line travel percent-encoded; everything
/// else (the '&' of the query too) goes as it is.
std::string requestLineSafe(const std::string& target)
{
   static const char hexDigits[] = "0123456789ABCDEF";
   std::string safe;
   for (const char c : target)
   {
      // A space becomes %20 and the byte 0xE9 becomes %E9; a '%' already in the address passes
      // unchanged, so existing escapes are not encoded twice.
      const U8 byte = U8(c);
      if (byte <= 0x20 || byte >= 0x7F)
      {
         safe += '%';
         safe += hexDigits[byte >> 4];
         safe += hexDigits[byte & 15];
      }
      else
         safe += c;
   }
   return safe;
}

/// The one object of a page fetch: the HTTP object's connection and chunked reader, with
/// its own request and status line; a file page arrives through a simulation event.
class PageFetch : public HTTPObject
{
   typedef HTTPObject Parent;

public:
   PageFetch(LoginPageFetch::Done done) : mDone(std::move(done)) { mLines.setMaxLineBytes(LoginPageFetch::MaxPageBytes); }

   void fetch(const LoginPageFetch::HttpTarget& target)
   {
      // Set before get, since buildRequest takes the host and target from these members and not
      // from the "/" passed below.
      mHost = target.host;
      mTarget = target.target;
      get(target.connectAddress.c_str(), "/", nullptr);
   }

   void readFile(const std::string& path)
   {
      std::string page;
      FILE* file = std::fopen(path.c_str(), "rb");
      bool loaded = file != nullptr;
      if (file)
      {
         char buffer[16384];
         size_t count;
         // A longer file is cut at the cap and still counts as loaded.
         while (page.size() < LoginPageFetch::MaxPageBytes && (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            page.append(buffer, std::min(count, LoginPageFetch::MaxPageBytes - page.size()));
         loaded = !std::ferror(file);
         std::fclose(file);
      }
      if (!loaded)
         Con::warnf("Login page: cannot read the file \"%s\".", path.c_str());
      mPage = std::move(page);
      finish(loaded);
   }

   void onConnectFailed() override
   {
      // Turns null if the parent's handler deletes this object, after which no member may be
      // touched.
      SimObjectPtr<PageFetch> alive(this);
      Parent::onConnectFailed();
      if (alive)
      {
         Con::warnf("Login page: cannot connect to %s.", mHost.c_str());
         finish(false);
      }
   }

   void onDisconnect() override
   {
      SimObjectPtr<PageFetch> alive(this);
      Parent::onDisconnect();
      if (!alive)
         return;
      // The parser must be past the headers with a status from 1 to 399: a 404 fails, and so does
      // a connection that ends among the headers. The status stays 0 when no status line could be
      // read.
      const bool loaded = mStatus > 0 && mStatus < 400 && getParseState() != StatusLine && getParseState() != Headers;
      if (!loaded && mStatus > 0)
         Con::warnf("Login page: %s answered status %d.", mHost.c_str(), mStatus);
      else if (!loaded)
         Con::warnf("Login page: %s gave no HTTP answer.", mHost.c_str());
      finish(loaded);
   }

protected:
   std::string buildRequest() const override
   {
      return "GET " + mTarget + " HTTP/1.1\r\nHost: " + mHost + "\r\nConnection: close\r\n\r\n";
   }

   void onStatusLine(const char* line) override
   {
      int status = 0;
      // The version numbers are matched but not stored, so one stored value means success:
      // "HTTP/1.1 404 Not Found" gives 404.
      if (std::sscanf(line, "HTTP/%*d.%*d %3d", &status) == 1)
         mStatus = status;
   }

   void onBodyLine(const char* line) override
   {
      // The page never grows past the cap, so this cannot wrap.
      const size_t room = LoginPageFetch::MaxPageBytes - mPage.size();
      mPage.append(line, std::min(std::strlen(line), room));
      if (mPage.size() < LoginPageFetch::MaxPageBytes)
         mPage += '\n';
   }

private:
   /// Hands the page on once; the object is gone before `done` runs, which may well end
   /// the window that started it.
   void finish(bool loaded)
   {
      // Moved into locals because deleteObject ends the members' life; clearing mDone keeps a
      // further finish from calling it again.
      LoginPageFetch::Done done = std::move(mDone);
      const std::string page = std::move(mPage);
      mDone = nullptr;
      deleteObject();
      if (done)
         done(loaded, page);
   }

   LoginPageFetch::Done mDone;
   std::string mHost;
   std::string mTarget;
   std::string mPage;
   S32 mStatus = 0;
};

class ReadFileEvent : public SimEvent
{
public:
   explicit ReadFileEvent(std::string path) : mPath(std::move(path)) {}
   // The cast holds because start posts this event to a PageFetch.
   void process(SimObject* object) override { static_cast<PageFetch*>(object)->readFile(mPath); }

private:
   std::string mPath;
};
} // namespace

bool LoginPageFetch::splitHttpAddress(const std::string& address, HttpTarget& split, std::string& error)
{
   if (!hasPrefixNoCase(address, "http://"))
   {
      error = "only http:// and file:// pages open (no TLS here)";
      return false;
   }
   const std::string rest = address.substr(7);
   const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
   const std::string authority = rest.substr(0, authorityEnd);
   const size_t colon = authority.find(':');
   split.host = authority.substr(0, colon);
   long port = 80;
   if (colon != std::string::npos)
   {
      char* end = nullptr;
      const std::string portText = authority.substr(colon + 1);
      // Port 0 marks a bad port for the check below: empty text, trailing characters as in "80x",
      // or a number out of range.
      port = std::strtol(portText.c_str(), &end, 10);
      if (portText.empty() || *end != '\0' || port < 1 || port > 65535)
         port = 0;
   }
   if (split.host.empty() || port == 0 || split.host.find_first_of("@[] ") != std::string::npos)
   {
      error = "the address is malformed";
      return false;
   }
   std::string target = rest.substr(authorityEnd);
   target = target.substr(0, target.find('#'));
   // A host followed directly by a query, as in host?a=1, is asked for as /?a=1.
   if (target.empty() || target[0] != '/')
      target.insert(0, "/");
   split.connectAddress = split.host + ":" + std::to_string(port);
   split.target = requestLineSafe(target);
   return true;
}

SimObject* LoginPageFetch::start(const std::string& address, Done done, std::string& error)
{
   const bool isFile = hasPrefixNoCase(address, "file://");
   HttpTarget target;
   if (!isFile && !splitHttpAddress(address, target, error))
      return nullptr;
   PageFetch* fetch = new PageFetch(std::move(done));
   if (!fetch->registerObject())
   {
      delete fetch;
      error = "the page fetch could not start";
      return nullptr;
   }
   if (isFile)
   {
      // The query is the page's, not the file's name.
      const std::string path = address.substr(7, address.find_first_of("?#") - 7);
      // Posted rather than called, so that the callback cannot run before start has returned.
      Sim::postEvent(fetch, new ReadFileEvent(path), Sim::getCurrentTime());
      return fetch;
   }
   fetch->fetch(target);
   // Deleted without finish, so the callback does not run and the caller learns of the failure
   // from the null result.
   if (fetch->getTag() == InvalidSocket)
   {
      fetch->deleteObject();
      error = "cannot open a connection to " + target.connectAddress;
      return nullptr;
   }
   return fetch;
}
