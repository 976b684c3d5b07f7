// Remote console over TCP: login, line editing, posting typed lines and sending output.
#include "console/telnet/telnetConsole.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/telnet/telnetSocket.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"

// Serves a list of TCP clients held by the single TelConsole object. Each process call takes at
// most one new connection, closes logins that ran out of time, reads up to one chunk per client
// and last frees the closed clients. Bytes collect in a client's line until a line feed; its login
// state then decides whether the line is a password, console input or ignored. Output goes the
// other way: consume, registered by create, copies console lines to logged-in clients.
// InvalidSocket in a client marks it closed.
TelnetConsole* TelConsole = nullptr;

namespace
{
const char Banner[] = "Morvel Telnet Remote Console\r\n\r\nEnter Password:";
const char RetryText[] = "Nope... try agian.\r\nEnter Password:";
const char GiveUpText[] = "Too many tries... cya.";
const char ReadOnlyText[] = "Connected.\r\n";

void sendBytes(NetSocket socket, const void* bytes, S32 length)
{
   Net::send(socket, static_cast<const U8*>(bytes), length);
}

/// An empty password grants nothing: an unset password must not open the port to anyone.
bool passwordMatches(const char* line, const char* password)
{
   // At most PasswordLength (32) characters are compared, which is also the most the stored copies
   // hold. A shorter password must match in full, because the comparison then includes its
   // terminator.
   return password[0] && Platform::strncmp(line, password, TelnetConsole::PasswordLength) == 0;
}
}

void TelnetConsole::EchoBuffer::append(const char* bytes)
{
   // Stops one short of the array and drops the rest. A full chunk of 256 backspaces needs 3 * 256
   // = 768 bytes, which is exactly what fits.
   for (; *bytes && length < sizeof(text) - 1; ++bytes)
      text[length++] = *bytes;
}

void TelnetConsole::EchoBuffer::flush(NetSocket socket)
{
   if (length)
      sendBytes(socket, text, S32(length));
   length = 0;
}

void TelnetConsole::create()
{
   if (TelConsole)
      return;
   TelConsole = new TelnetConsole();
   Con::addConsumer(consume);
}

void TelnetConsole::destroy()
{
   if (!TelConsole)
      return;
   // The consumer goes first, so no console output can reach the object while it is being deleted.
   Con::removeConsumer(consume);
   delete TelConsole;
   TelConsole = nullptr;
}

TelnetConsole::~TelnetConsole()
{
   TelnetSocket::close(mListenSocket);
   while (mClients)
   {
      Client* client = mClients;
      mClients = client->next;
      TelnetSocket::close(client->socket);
      delete client;
   }
}

void TelnetConsole::setParameters(S32 port, const char* consolePassword, const char* listenPassword, bool remoteEcho)
{
   if (port == mPort)
      return;
   mRemoteEcho = remoteEcho;
   TelnetSocket::close(mListenSocket);
   mPort = port;
   mListenSocket = TelnetSocket::openListener(port);
   Platform::strcpyBounded(mConsolePassword, sizeof(mConsolePassword), consolePassword);
   Platform::strcpyBounded(mListenPassword, sizeof(mListenPassword), listenPassword);
}

void TelnetConsole::process()
{
   acceptConnection();
   closeExpiredLogins();
   for (Client* client = mClients; client; client = client->next)
      receive(client);
   // Freeing waits until here so that the loops above can close a client's socket and still follow
   // its next pointer.
   freeClosedClients();
}

void TelnetConsole::acceptConnection()
{
   NetAddress from;
   NetSocket socket = TelnetSocket::acceptClient(mListenSocket, &from);
   if (socket == InvalidSocket)
      return;
   TelnetSocket::printConnection("Telnet", from);
   // Clients already closed are not counted. With eight still waiting to log in, a ninth is closed
   // before it gets a record.
   U32 waiting = 0;
   for (Client* client = mClients; client; client = client->next)
      waiting += client->socket != InvalidSocket && !client->loggedIn();
   if (waiting >= LoginGuard::MaxPendingLogins)
   {
      Con::warnf("Telnet: too many connections waiting to log in; this one is closed.");
      TelnetSocket::close(socket);
      return;
   }
   Client* client = new Client();
   client->socket = socket;
   client->address = LoginGuard::keyOf(from);
   client->connectedAt = LoginGuard::now();
   sendBytes(socket, Banner, sizeof(Banner)); // the terminator goes too
   client->next = mClients;
   mClients = client;
}

void TelnetConsole::closeExpiredLogins()
{
   for (Client* client = mClients; client; client = client->next)
      if (client->socket != InvalidSocket && !client->loggedIn() && LoginGuard::loginExpired(client->connectedAt))
         TelnetSocket::close(client->socket);
}

void TelnetConsole::receive(Client* client)
{
   // After a failed password the address is not heard until its wait is over: what it
   // sends meanwhile stays in the socket.
   if (client->socket == InvalidSocket || (!client->loggedIn() && !mGuard.mayTry(client->address)))
      return;
   U8 bytes[ReceiveChunk];
   S32 count = 0;
   Net::Error error = Net::recv(client->socket, bytes, sizeof(bytes), &count);
   if (error == Net::WouldBlock)
      return;
   if (error != Net::NoError || count <= 0)
   {
      TelnetSocket::close(client->socket);
      return;
   }

   EchoBuffer echo;
   for (S32 i = 0; i < count; i++)
   {
      if (!processByte(client, bytes[i], echo))
         return;
      // Guesses sent ahead in the same chunk are dropped, not heard at once.
      if (!client->loggedIn() && !mGuard.mayTry(client->address))
      {
         client->cursor = 0;
         break;
      }
   }
   if (mRemoteEcho)
      echo.flush(client->socket);
}

bool TelnetConsole::processByte(Client* client, U8 byte, EchoBuffer& echo)
{
   // Only a line feed ends a line, so a carriage return and line feed together give one line, not
   // two. Typed characters and backspaces are echoed in the FullAccess state alone, so a password
   // is not echoed back during login.
   switch (byte)
   {
   case '\r':
      break;
   case '\n':
      echo.append("\r\n");
      finishLine(client, echo);
      return client->socket != InvalidSocket;
   case '\b':
      if (client->cursor > 0)
      {
         client->cursor--;
         if (client->state == FullAccess)
            echo.append("\b \b");
      }
      break;
   default:
      // Position 511 stays free for the terminator finishLine writes; further characters are
      // dropped and the line still ends normally.
      if (client->cursor < S32(LineLength) - 1)
      {
         client->line[client->cursor++] = char(byte);
         if (client->state == FullAccess)
         {
            const char typed[2] = {char(byte), 0};
            echo.append(typed);
         }
      }
      break;
   }
   return true;
}

void TelnetConsole::finishLine(Client* client, EchoBuffer& echo)
{
   client->line[client->cursor] = 0;
   client->cursor = 0;
   switch (client->state)
   {
   case FullAccess:
      // Sent before the line is posted, so the echo comes ahead of output the line prints.
      echo.flush(client->socket);
      mPostEvent.setText(client->line);
      if (Game)
         Game->postEvent(&mPostEvent);
      // The posted line may have run at once and closed this client's socket.
      sendPrompt(client->socket);
      break;
   case ReadOnly:
      echo.flush(client->socket);
      break;
   default:
      checkPassword(client, echo);
      break;
   }
}

void TelnetConsole::checkPassword(Client* client, EchoBuffer& echo)
{
   // Counted before the comparison: the first and second wrong passwords leave 1 and 2 and get
   // RetryText, the third leaves 3, equal to MaxPasswordTries, and closes the connection. A match
   // overwrites the count with a login state.
   client->state++;
   // The console password is tried first, so if both passwords are the same the login gets full
   // access.
   if (passwordMatches(client->line, mConsolePassword))
   {
      echo.flush(client->socket);
      sendPrompt(client->socket);
      client->state = FullAccess;
   }
   else if (passwordMatches(client->line, mListenPassword))
   {
      echo.flush(client->socket);
      sendBytes(client->socket, ReadOnlyText, sizeof(ReadOnlyText) - 1);
      client->state = ReadOnly;
   }
   else
   {
      mGuard.failed(client->address);
      if (client->state >= MaxPasswordTries)
      {
         sendBytes(client->socket, GiveUpText, sizeof(GiveUpText) - 1);
         TelnetSocket::close(client->socket);
      }
      else
         sendBytes(client->socket, RetryText, sizeof(RetryText) - 1);
   }
   // The typed password is overwritten so it does not linger in memory.
   Platform::memset(client->line, 0, sizeof(client->line));
}

void TelnetConsole::freeClosedClients()
{
   // walk points at the link leading to the current client, so the head needs no special case.
   // After a deletion it stays put, because that link already names the next client.
   for (Client** walk = &mClients; *walk;)
   {
      Client* client = *walk;
      if (client->socket == InvalidSocket)
      {
         *walk = client->next;
         delete client;
      }
      else
         walk = &client->next;
   }
}

void TelnetConsole::sendPrompt(NetSocket socket)
{
   TelnetSocket::sendText(socket, Con::getVariable("$Con::Prompt"));
}

void TelnetConsole::consume(U32, const char* line)
{
   if (!TelConsole)
      return;
   for (Client* client = TelConsole->mClients; client; client = client->next)
   {
      if (client->socket == InvalidSocket || (client->state != FullAccess && client->state != ReadOnly))
         continue;
      sendBytes(client->socket, line, S32(Platform::strlen(line)) + 1); // the terminator goes too
      sendBytes(client->socket, "\r\n", 2);
   }
}
