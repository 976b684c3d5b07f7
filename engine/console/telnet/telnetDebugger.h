#pragma once
// Remote script debugger over TCP: one client sets breakpoints by file and line, is told
// when execution stops (with the call stack), steps in, over and out, evaluates
// expressions in a stopped frame, lists files and breakable lines, runs console
// commands and receives all console output, in a line protocol. While stopped the
// debugger keeps the interpreter inside the breakpoint and serves the client.
#include "console/telnet/debuggerProtocol.h"
#include "console/telnet/loginGuard.h"
#include "platform/event.h"
#include "platform/platformNet.h"
#include "platform/types.h"

class CodeBlock;

class TelnetDebugger
{
public:
   enum : U32
   {
      ProtocolVersion = 2,
      PasswordLength = 32,
   };

   enum State : S32
   {
      NotConnected = 0,
      PasswordExpected = 1,
      WaitingStartup = 2, ///< logged in while dbgSetParameters waits for the client
      Running = 3,
   };

   /// Builds the one instance (TelDebugger), adds its output consumer, hooks it into the
   /// interpreter and sets $dbgVersion.
   static void create();
   static void destroy();

   /// Opens the listen port (0 or -1: not listening). With waitForClient, returns only
   /// once a client has logged in and let the program go on (CONTINUE or STEPIN); when no
   /// port could be opened it returns at once. An empty password refuses every login.
   void setParameters(S32 port, const char* password, bool waitForClient);
   /// Accepts a waiting connection and serves the client's lines.
   void process();

   /// From the interpreter.
   void onBreakpointHit(CodeBlock* code, U32 line);
   void enterFrame();
   void leaveFrame();
   void applyBreakpoints(CodeBlock* code);

   bool isListening() const { return mListenSocket != InvalidSocket; }
   State getState() const { return mState; }
   bool isStopped() const { return mStopped; }

private:
   struct Breakpoint
   {
      const char* file = nullptr; ///< interned file name
      U32 line = 0;
      S32 passCount = 0;
      S32 curCount = 0;
      char* condition = nullptr;
      bool clearOnHit = false;
      Breakpoint* next = nullptr;
   };

   TelnetDebugger() = default;
   ~TelnetDebugger();

   void acceptConnection();
   /// Handles buffered lines and reads the socket until it would block.
   void serveClient();
   /// False when the connection was closed.
   bool receiveMore();
   void handleLine(const char* line);
   void checkPassword(const char* line);
   void dispatchCommand(const char* line);
   void closeClient();
   /// Everything the client set up goes when it leaves: breakpoints, stepping, a stop.
   void releaseProgram();

   void send(const char* text);
   void sendBreakpointMoved(const char* file, U32 from, U32 to);
   void sendBreakpointCleared(const char* file, U32 line);

   Breakpoint** findBreakpoint(const char* file, U32 line);
   /// The first breakable line at or after `line` that no other breakpoint of the
   /// file uses; 0 when there is none. Reports a move or a refusal to the client.
   U32 adjustLine(CodeBlock* code, const char* file, U32 line, const Breakpoint* self);
   void setBreakpoint(const char* file, U32 line, bool clearOnHit, S32 passCount, const char* condition);
   void removeBreakpoint(Breakpoint** link);
   void removeBreakpoint(const char* file, U32 line);
   void removeAllBreakpoints();

   void stepOn();
   void stepOff();
   void resume(bool step, S32 stepLevel);
   void continueCommand();
   void stepInCommand();

   void breakProgram();
   void sendCallStack();
   bool conditionHolds(const char* condition);
   void evaluate(const char* tag, S32 frame, const char* expression);
   void postConsoleLine(const char* text);
   void sendFileList();
   void sendBreakList(const char* file);

   static void consume(U32 level, const char* line);

   NetSocket mListenSocket = InvalidSocket;
   NetSocket mClientSocket = InvalidSocket;
   U32 mClientAddress = 0;     ///< LoginGuard key of the client
   U32 mClientConnectedAt = 0; ///< LoginGuard time
   LoginGuard mGuard;
   S32 mPort = -1;
   char mPassword[PasswordLength + 1] = {};
   State mState = NotConnected;
   DebuggerProtocol::LineBuffer mLines;
   bool mWaitForClient = false;
   Breakpoint* mBreakpoints = nullptr;
   bool mStopped = false;
   bool mStep = false;
   S32 mStepLevel = -1;
   ConsoleEvent mPostEvent;
};

/// The one telnet debugger, or null before create and after destroy.
extern TelnetDebugger* TelDebugger;
