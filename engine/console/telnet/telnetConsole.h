#pragma once
// Remote console over TCP: a telnet client logs in with a password and gets either
// full access (typed lines run as console input, console output comes back) or
// read-only access (console output only). Polled once per frame from the main loop.
#include "console/telnet/loginGuard.h"
#include "platform/event.h"
#include "platform/platformNet.h"
#include "platform/types.h"

class TelnetConsole
{
public:
   enum : U32
   {
      PasswordLength = 32, ///< significant characters of a password
      LineLength = 512,    ///< a typed line holds at most LineLength - 1 characters
      ReceiveChunk = 256,  ///< bytes read from one client per frame
   };

   /// Client login states: below MaxPasswordTries the count of failed attempts.
   enum ClientState : S32
   {
      MaxPasswordTries = 3,
      FullAccess = 4,
      ReadOnly = 5,
   };

   /// Builds the one instance (TelConsole) and adds its output consumer.
   static void create();
   /// Removes the consumer, closes every socket and frees the instance.
   static void destroy();

   /// Opens the listen port (0 or -1: not listening) and sets the passwords. Nothing
   /// changes when the port is the current one. An empty password refuses that kind of login.
   void setParameters(S32 port, const char* consolePassword, const char* listenPassword, bool remoteEcho);
   /// Accepts a waiting connection and serves what every client sent.
   void process();

   bool isListening() const { return mListenSocket != InvalidSocket; }
   S32 getPort() const { return mPort; }

private:
   struct Client
   {
      NetSocket socket = InvalidSocket;
      char line[LineLength] = {};
      S32 cursor = 0;
      S32 state = 0;
      U32 address = 0;     ///< LoginGuard key of the peer
      U32 connectedAt = 0; ///< LoginGuard time
      Client* next = nullptr;
      bool loggedIn() const { return state == FullAccess || state == ReadOnly; }
   };
   /// Bytes echoed for one received chunk: at most three per byte (backspace).
   struct EchoBuffer
   {
      char text[3 * ReceiveChunk + 1];
      U32 length = 0;
      void append(const char* bytes);
      void flush(NetSocket socket);
   };

   TelnetConsole() = default;
   ~TelnetConsole();
   void acceptConnection();
   /// Closes connections that did not log in within their time.
   void closeExpiredLogins();
   void receive(Client* client);
   /// One received byte; false when the byte closed the connection.
   bool processByte(Client* client, U8 byte, EchoBuffer& echo);
   void finishLine(Client* client, EchoBuffer& echo);
   void checkPassword(Client* client, EchoBuffer& echo);
   void freeClosedClients();
   static void sendPrompt(NetSocket socket);
   static void consume(U32 level, const char* line);

   NetSocket mListenSocket = InvalidSocket;
   S32 mPort = -1;
   bool mRemoteEcho = false;
   char mConsolePassword[PasswordLength + 1] = {};
   char mListenPassword[PasswordLength + 1] = {};
   ConsoleEvent mPostEvent;
   Client* mClients = nullptr;
   LoginGuard mGuard;
};

/// The one telnet console, or null before create and after destroy.
extern TelnetConsole* TelConsole;
