/*
 * Resolves host names to IPv4 addresses on one worker thread, so that callers don't wait for the
 * resolver. A started name is queued under an id, looked up in order by the worker, and its result
 * kept until the caller polls for it. Both queues and the running lookup's state are guarded by
 * gMutex, which the worker releases while it resolves. Shutting down discards all of this and
 * joins the worker; a later start launches a new one.
 */
#include "platformPOSIX/posixHostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace
{
constexpr size_t MaxHostLength = 255;

struct Request
{
   U32 id;
   std::string host;
};

// Shared between the main thread and the worker, under gMutex.
std::mutex gMutex;
std::condition_variable gWake;
std::deque<Request> gRequests;
std::deque<HostLookup::Result> gFinished;
U32 gRunningId = 0;        ///< the lookup the worker is busy with
bool gDropRunning = false; ///< its result is cancelled
bool gStopping = false;
std::thread gWorker;
U32 gNextId = 1;

void workerLoop()
{
   std::unique_lock<std::mutex> lock(gMutex);
   for (;;)
   {
      gWake.wait(lock, [] { return gStopping || !gRequests.empty(); });
      if (gStopping)
         return;
      Request request = std::move(gRequests.front());
      gRequests.pop_front();
      gRunningId = request.id;
      // Clears a cancellation meant for an earlier lookup, which would otherwise discard this
      // one's result.
      gDropRunning = false;

      lock.unlock();
      HostLookup::Result result = {request.id, false, {0, 0, 0, 0}};
      result.found = HostLookup::resolve(request.host.c_str(), result.address);
      lock.lock();

      if (!gDropRunning)
         gFinished.push_back(result);
      gRunningId = 0;
   }
}
}

namespace HostLookup
{
bool resolve(const char* host, U8 address[4])
{
   // The bounded strnlen reads at most 256 characters: a length of 255 passes, 256 is refused.
   if (host == nullptr || strnlen(host, MaxHostLength + 1) > MaxHostLength)
      return false;
   addrinfo hints;
   std::memset(&hints, 0, sizeof(hints));
   hints.ai_family = AF_INET;
   addrinfo* found = nullptr;
   if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
      return false;
   const sockaddr_in* ip = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
   std::memcpy(address, &ip->sin_addr.s_addr, 4);
   freeaddrinfo(found);
   return true;
}

U32 start(const char* host)
{
   if (host == nullptr || strnlen(host, MaxHostLength + 1) > MaxHostLength)
      return 0;
   std::lock_guard<std::mutex> lock(gMutex);
   if (!gWorker.joinable())
   {
      gStopping = false;
      gWorker = std::thread(workerLoop);
   }
   const U32 id = gNextId++;
   // Skips 0 on wrap-around, since 0 means failure to callers and idle in gRunningId.
   if (gNextId == 0)
      gNextId = 1;
   gRequests.push_back(Request{id, host});
   gWake.notify_one();
   return id;
}

bool takeFinished(Result* result)
{
   std::lock_guard<std::mutex> lock(gMutex);
   if (gFinished.empty())
      return false;
   *result = gFinished.front();
   gFinished.pop_front();
   return true;
}

void cancel(U32 id)
{
   std::lock_guard<std::mutex> lock(gMutex);
   if (gRunningId == id)
      gDropRunning = true;
   for (auto it = gRequests.begin(); it != gRequests.end(); ++it)
      if (it->id == id)
      {
         gRequests.erase(it);
         break;
      }
   for (auto it = gFinished.begin(); it != gFinished.end(); ++it)
      if (it->id == id)
      {
         gFinished.erase(it);
         break;
      }
}

void shutdown()
{
   {
      std::lock_guard<std::mutex> lock(gMutex);
      gStopping = true;
      gRequests.clear();
      gFinished.clear();
      gDropRunning = true;
      gWake.notify_all();
   }
   // Joined outside the lock, because the worker needs gMutex to finish. This waits for a lookup
   // still in progress.
   if (gWorker.joinable())
      gWorker.join();
}
}

namespace
{
/// Stops the worker at exit when nobody shut the socket layer down.
struct WorkerStopper
{
   // Declared after gWorker and so destroyed before it; destroying a thread that is still joinable
   // would terminate the process.
   ~WorkerStopper() { HostLookup::shutdown(); }
} gWorkerStopper;
}
