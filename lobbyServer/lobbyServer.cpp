/*
 * Runs the whole server on one thread: it opens the services and login pages, then loops over
 * poll, the script input and each service in turn. Text from a peer goes through onText to the
 * conversations, which answer through the Outbox methods send and close. Closed peers are only
 * queued by the services' handler, and tellClosed passes them on once the service or script
 * command has returned. Script lines are parsed and then applied to a service found by name. open
 * must succeed before reportPorts or run, because it creates the conversations and login pages
 * they use.
 */
#include "lobbyServer.h"

#include "enetService.h"
#include "report.h"
#include "tcpService.h"
#include "wholeNumber.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <unistd.h>

namespace
{
/// How long one pass waits for input: short while a service has timers or paced sends.
constexpr int BusyWaitMs = 5;
// Only an upper limit: input on a watched descriptor ends the wait sooner.
constexpr int IdleWaitMs = 200;
}

// Stops at the first failure with the reason in error. Services opened before it stay in
// mServices.
bool LobbyServer::open(std::string& error)
{
   in_addr address;
   if (::inet_pton(AF_INET, mSettings.listenAddress.c_str(), &address) != 1)
   {
      error = "the listen address is not an IPv4 address";
      return false;
   }
   // Collects the ports the services really listen on, read back after listen, for the
   // conversations and login pages to name to clients.
   std::array<uint16_t, ServiceNames.size()> ports{};
   for (size_t i = 0; i < ServiceNames.size(); ++i)
   {
      bool listening;
      // The index doubles as the ServiceId, so each turn of the loop must add exactly one service
      // to keep mServices in that order.
      if (ServiceId(i) == ServiceId::GameUdp)
      {
         auto service = std::make_unique<EnetService>(ServiceNames[i]);
         listening = service->listen(address.s_addr, mSettings.ports[i]);
         mServices.push_back(std::move(service));
      }
      else
      {
         auto service = std::make_unique<TcpService>(ServiceNames[i]);
         listening = service->listen(address.s_addr, mSettings.ports[i]);
         mServices.push_back(std::move(service));
      }
      if (!listening)
      {
         error = std::string("cannot listen for ") + ServiceNames[i] + " on " + mSettings.listenAddress + ":" +
                 std::to_string(mSettings.ports[i]);
         return false;
      }
      ports[i] = mServices.back()->port();
      mServices.back()->setTextHandler(
         [this](Service& service, int peer, std::string_view text) { onText(service, peer, text); });
      // Only queues the peer, because this can be called while the service is still walking its
      // peers.
      mServices.back()->setClosedHandler(
         [this](Service& service, int peer) { mClosed.push_back(PeerAddress{idOf(service), peer}); });
   }
   // Built after the loop since both need the final ports. The handlers above use mConversations,
   // so no service may be polled before this point.
   mConversations = std::make_unique<Conversations>(mSettings, ports, static_cast<Outbox&>(*this));
   mLoginPages = std::make_unique<LoginPages>(mSettings.accounts, mSettings.listenAddress, ports[size_t(ServiceId::Lobby)]);
   if (!mLoginPages->listen(address.s_addr, mSettings.loginPort))
   {
      error = "cannot listen for login on " + mSettings.listenAddress + ":" + std::to_string(mSettings.loginPort);
      return false;
   }
   return true;
}

void LobbyServer::reportPorts() const
{
   for (const auto& service : mServices)
      report("%s %s:%u", service->name().c_str(), mSettings.listenAddress.c_str(), unsigned(service->port()));
   report("login %s:%u", mSettings.listenAddress.c_str(), unsigned(mLoginPages->port()));
   report("ready");
   flushReports();
}

void LobbyServer::run(int scriptInput)
{
   std::string script;
   for (;;)
   {
      // Rebuilt on each pass because peers come and go. The script input is put first so that its
      // result is always at waits[0].
      std::vector<pollfd> waits{{scriptInput, POLLIN, 0}};
      bool soon = false;
      // watch stands left of the || so that it is called for every service; the other way round,
      // the first true would keep later services out of waits.
      for (const auto& service : mServices)
         soon = service->watch(waits) || soon;
      mLoginPages->watch(waits);
      // Flushed before the wait, so that reports do not sit in a buffer while the loop is blocked.
      flushReports();
      ::poll(waits.data(), waits.size(), soon ? BusyWaitMs : IdleWaitMs);

      // Any event counts, not just POLLIN, so a hang-up also leads to the read that finds the end
      // of the input.
      if (waits[0].revents != 0)
      {
         char bytes[4096];
         const ssize_t count = ::read(scriptInput, bytes, sizeof(bytes));
         // The end of the input or a real error stops the server. An interrupted read passes as
         // zero bytes, and the loop goes on.
         if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
            break;
         script.append(bytes, size_t(std::max<ssize_t>(count, 0)));
         // One read may hold several lines or part of one. Complete lines run in order, and a
         // remainder without a newline waits in script for more bytes; at the end of the input it
         // is dropped.
         for (size_t newline; (newline = script.find('\n')) != std::string::npos;)
         {
            runScriptLine(std::string_view(script).substr(0, newline));
            // Erased only after the command has run, since the line passed to it is a view into
            // script.
            script.erase(0, newline + 1);
            tellClosed();
         }
      }
      // Every service is polled whether or not its sockets woke the wait, which lets timers and
      // paced sends advance.
      for (const auto& service : mServices)
      {
         service->poll();
         tellClosed();
      }
      mLoginPages->poll();
   }
   flushReports();
}

void LobbyServer::send(const PeerAddress& to, std::string_view text)
{
   mServices[size_t(to.service)]->sendText(to.peer, text);
}

void LobbyServer::close(const PeerAddress& to, std::string_view why)
{
   mServices[size_t(to.service)]->closePeer(to.peer, why);
}

void LobbyServer::onText(Service& service, int peer, std::string_view text)
{
   // An echoing service is the fault script's mirror: its texts are not answered.
   if (mEchoing.count(&service))
      service.sendText(peer, text);
   else
      mConversations->onText(PeerAddress{idOf(service), peer}, text);
}

// Each entry is copied and removed before onClosed runs, so peers that get queued during the call
// are handled by the same loop.
void LobbyServer::tellClosed()
{
   while (!mClosed.empty())
   {
      const PeerAddress closed = mClosed.front();
      mClosed.pop_front();
      mConversations->onClosed(closed);
   }
}

// A blank line gets no reply; any other line gets exactly one, "ok" or an error.
void LobbyServer::runScriptLine(std::string_view line)
{
   if (line.find_first_not_of(" \t\r") == std::string_view::npos)
      return;
   FaultCommand command;
   std::string error;
   if (parseFaultCommand(line, command, error) && apply(command, error))
      report("ok");
   else
      report("error: %s", error.c_str());
}

// The verbs for every service are tried first, then the TCP-only ones are turned away for other
// services, so stream is not null in the branches below that use it. A known verb with the wrong
// number of words ends in the last branch.
bool LobbyServer::apply(const FaultCommand& command, std::string& error)
{
   Service* service = find(command.service);
   if (!service)
   {
      error = "no service " + command.service;
      return false;
   }
   TcpService* stream = dynamic_cast<TcpService*>(service);
   const std::string& verb = command.verb;
   const std::vector<std::string>& words = command.words;
   // Filled by readWholeNumber inside the conditions. For "big" it is the total length: 10 gives
   // "big:" and 6 x's, and the check for at least 4 keeps count - 4 from wrapping around.
   size_t count = 0;

   if (verb == "send" && !words.empty())
      service->sendTexts(words);
   else if (verb == "raw" && words.size() == 1)
      service->sendRaw(words[0]);
   else if (verb == "big" && words.size() == 1 && readWholeNumber(words[0], count) && count >= 4)
      service->sendTexts({"big:" + std::string(count - 4, 'x')});
   else if (verb == "close" && words.empty())
      service->closePeers();
   else if (verb == "echo" && words.size() == 1 && (words[0] == "on" || words[0] == "off"))
   {
      if (words[0] == "on")
         mEchoing.insert(service);
      else
         mEchoing.erase(service);
   }
   else if (!stream && (verb == "split" || verb == "refuse" || verb == "closeAfterAccept" || verb == "pause" ||
                        verb == "resume"))
   {
      error = verb + " needs a TCP service";
      return false;
   }
   else if (verb == "split" && words.size() == 2 && readWholeNumber(words[0], count) && count > 0)
      stream->sendSplit(words[1], count);
   else if (verb == "refuse" && words.empty())
      stream->refuse();
   else if (verb == "closeAfterAccept" && words.empty())
      stream->setCloseAfterAccept(true);
   else if ((verb == "pause" || verb == "resume") && words.empty())
      stream->setPaused(verb == "pause");
   else
   {
      error = "cannot read the command " + verb;
      return false;
   }
   return true;
}

// Works by position, so it relies on mServices being in ServiceId order.
ServiceId LobbyServer::idOf(const Service& service) const
{
   for (size_t i = 0; i < mServices.size(); ++i)
      if (mServices[i].get() == &service)
         return ServiceId(i);
   return ServiceId::Lobby;
}

Service* LobbyServer::find(const std::string& name) const
{
   for (const auto& service : mServices)
      if (service->name() == name)
         return service.get();
   return nullptr;
}
