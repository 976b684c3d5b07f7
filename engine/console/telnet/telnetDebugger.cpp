// Remote script debugger: connection and login, the command lines, breakpoints patched
// into code blocks, stepping, stops with the call stack, and evaluation in a frame.
#include "console/telnet/telnetDebugger.h"

#include "console/script/codeBlock.h"
#include "console/console.h"
#include "console/script/consoleExec.h"
#include "console/core/consoleInternal.h"
#include "console/consoleObject.h"
#include "console/core/consoleServices.h"
#include "console/telnet/debuggerProtocol.h"
#include "console/telnet/telnetSocket.h"
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <string>
#include <thread>

// Lets one remote client control running scripts. process accepts a connection, checks its
// password and feeds received lines to dispatchCommand; the interpreter calls back through the
// hooks that create installs. Breakpoints live in a linked list and are set in the loaded code
// blocks, while stepping sets all breaks in all blocks. On a stop, breakProgram holds the script
// inside the hook call and serves the client from there until a command clears mStopped or the
// client leaves. closeClient removes the breaks, so scripts run on without the client.
TelnetDebugger* TelDebugger = nullptr;

namespace
{
void hookEnterFrame()
{
   if (TelDebugger)
      TelDebugger->enterFrame();
}

void hookLeaveFrame()
{
   if (TelDebugger)
      TelDebugger->leaveFrame();
}

void hookBreakpointHit(CodeBlock* code, U32 line)
{
   if (TelDebugger)
      TelDebugger->onBreakpointHit(code, line);
}

void hookApplyBreakpoints(CodeBlock* code)
{
   if (TelDebugger)
      TelDebugger->applyBreakpoints(code);
}

bool hookAttached()
{
   return TelDebugger && TelDebugger->getState() != TelnetDebugger::NotConnected;
}

void installHooks(bool on)
{
   ConsoleServices::Hooks& hooks = ConsoleServices::hooks();
   hooks.debuggerEnterFrame = on ? hookEnterFrame : nullptr;
   hooks.debuggerLeaveFrame = on ? hookLeaveFrame : nullptr;
   hooks.debuggerBreakpointHit = on ? hookBreakpointHit : nullptr;
   hooks.debuggerApplyBreakpoints = on ? hookApplyBreakpoints : nullptr;
   hooks.debuggerAttached = on ? hookAttached : nullptr;
}

// Signed, so that frameCount() - 1 is -1 on an empty stack instead of wrapping to a huge number.
S32 frameCount()
{
   return S32(gEvalState.stack.size());
}

char* copyText(const char* text)
{
   const dsize_t size = Platform::strlen(text) + 1;
   char* copy = new char[size];
   Platform::memcpy(copy, text, size);
   return copy;
}
}

//------------------------------------------------------------------------------
// Life cycle and parameters

void TelnetDebugger::create()
{
   if (TelDebugger)
      return;
   TelDebugger = new TelnetDebugger();
   Con::addConsumer(consume);
   installHooks(true);
   Con::evaluatef("$dbgVersion = %d;", S32(ProtocolVersion));
}

void TelnetDebugger::destroy()
{
   if (!TelDebugger)
      return;
   installHooks(false);
   Con::removeConsumer(consume);
   delete TelDebugger;
   TelDebugger = nullptr;
}

TelnetDebugger::~TelnetDebugger()
{
   // The list is emptied first, because stepOff clears the blocks and then sets the breaks of all
   // listed breakpoints again.
   removeAllBreakpoints();
   stepOff();
   TelnetSocket::close(mListenSocket);
   TelnetSocket::close(mClientSocket);
}

// Reopens the listener even when the port is unchanged, and keeps a connected client. With
// waitForClient it blocks, polling process, until a client's Continue or StepIn makes the state
// Running or no way in is left.
void TelnetDebugger::setParameters(S32 port, const char* password, bool waitForClient)
{
   TelnetSocket::close(mListenSocket);
   mPort = port;
   mListenSocket = TelnetSocket::openListener(port);
   Platform::strcpyBounded(mPassword, sizeof(mPassword), password);
   mWaitForClient = waitForClient;

   // Waiting needs a way in: a port to connect to with a password that can be given, or a
   // client already logged in. Without one the program would wait forever.
   while (mWaitForClient && mState != Running &&
          ((mListenSocket != InvalidSocket && mPassword[0]) || mState == WaitingStartup))
   {
      process();
      std::this_thread::yield();
   }
}

void TelnetDebugger::process()
{
   acceptConnection();
   if (mState == PasswordExpected && LoginGuard::loginExpired(mClientConnectedAt))
      closeClient();
   // After a failed password the address is not heard until its wait is over.
   if (mClientSocket != InvalidSocket && (mState != PasswordExpected || mGuard.mayTry(mClientAddress)))
      serveClient();
}

//------------------------------------------------------------------------------
// Connection and lines

void TelnetDebugger::acceptConnection()
{
   NetAddress from;
   NetSocket socket = TelnetSocket::acceptClient(mListenSocket, &from);
   if (socket == InvalidSocket)
      return;
   if (mClientSocket != InvalidSocket && mState != PasswordExpected)
   {
      // One client at a time: a second one is turned away.
      TelnetSocket::close(socket);
      return;
   }
   // A connection still waiting to log in does not hold the debugger: the newer one
   // takes its place.
   if (mClientSocket != InvalidSocket)
      closeClient();
   TelnetSocket::printConnection("Debugger", from);
   mClientSocket = socket;
   mClientAddress = LoginGuard::keyOf(from);
   mClientConnectedAt = LoginGuard::now();
   mState = PasswordExpected;
   mLines.clear();
}

void TelnetDebugger::serveClient()
{
   // Each call has its own line array, so a nested call from breakProgram cannot overwrite the
   // command still being handled here.
   char line[DebuggerProtocol::LineSize];
   while (mClientSocket != InvalidSocket)
   {
      // A line leaves the buffer before it is handled: handling it may serve the client
      // again (a stop inside a command) and take the lines behind it.
      if (mLines.nextLine(line))
         handleLine(line);
      else if (!receiveMore())
         return;
   }
}

bool TelnetDebugger::receiveMore()
{
   // Reached only when nextLine found no line end, so a full buffer means one line exceeds 2048
   // bytes. It could never be completed, and the connection is closed.
   if (mLines.isFull())
   {
      closeClient();
      return false;
   }
   S32 count = 0;
   Net::Error error =
      Net::recv(mClientSocket, reinterpret_cast<U8*>(mLines.freeSpace()), S32(mLines.freeSize()), &count);
   if (error == Net::WouldBlock)
      return false;
   if (error != Net::NoError || count <= 0)
   {
      closeClient();
      return false;
   }
   mLines.added(U32(count));
   return true;
}

// Also ends a stop: with the socket invalid, the loops in serveClient and breakProgram both
// finish.
void TelnetDebugger::closeClient()
{
   TelnetSocket::close(mClientSocket);
   mState = NotConnected;
   mLines.clear();
   releaseProgram();
}

// The list must be empty before stepOff, or its breaks would be set again. A mStepLevel of -1
// keeps enterFrame and leaveFrame from acting.
void TelnetDebugger::releaseProgram()
{
   removeAllBreakpoints();
   stepOff();
   mStepLevel = -1;
   mStopped = false;
}

void TelnetDebugger::handleLine(const char* line)
{
   if (mState == PasswordExpected)
      checkPassword(line);
   else if (mState != NotConnected)
      dispatchCommand(line);
}

void TelnetDebugger::checkPassword(const char* line)
{
   char typed[DebuggerProtocol::LineSize];
   Platform::strcpyBounded(typed, sizeof(typed), line);
   typed[Platform::strlen(typed) - 1] = 0; // the line feed
   // An empty password grants nothing: an unset password must not open the port to anyone.
   if (mPassword[0] && Platform::strncmp(typed, mPassword, PasswordLength) == 0)
   {
      send("PASS Connected.\r\n");
      // WaitingStartup keeps the loop in setParameters going, so the client can set breakpoints
      // before the program goes on; Continue or StepIn moves the state to Running.
      mState = mWaitForClient ? WaitingStartup : Running;
   }
   else
   {
      // The wait belongs to the address, not the connection: process leaves a new connection from
      // the same address unheard until it is over.
      mGuard.failed(mClientAddress);
      send("PASS WrongPassword.\r\n");
      closeClient();
   }
   Platform::memset(typed, 0, sizeof(typed));
}

void TelnetDebugger::dispatchCommand(const char* line)
{
   using DebuggerProtocol::Command;
   Command command;
   DebuggerProtocol::parseCommand(line, &command);
   switch (command.kind)
   {
   case Command::ConsoleEval:
      postConsoleLine(command.text);
      break;
   case Command::VariableBreakSet:
      send("addVariableBreakpoint\r\n");
      break;
   case Command::VariableBreakClear:
      send("removeVariableBreakpoint\r\n");
      break;
   case Command::BreakSet:
      // findBreakpoint and applyBreakpoints compare file names by pointer, so the received text
      // must first become its string table entry.
      setBreakpoint(StringTable->insert(command.word), U32(command.number), command.clearOnHit, command.passCount,
                    command.text);
      break;
   case Command::BreakClear:
      removeBreakpoint(StringTable->insert(command.word), U32(command.number));
      break;
   case Command::BreakClearAll:
      removeAllBreakpoints();
      break;
   case Command::BreakNext:
      if (mState == Running && !mStopped)
         stepOn();
      break;
   case Command::Continue:
      continueCommand();
      break;
   case Command::StepIn:
      stepInCommand();
      break;
   case Command::StepOver:
      // The current depth becomes the step level: at 3 frames, a call that makes it 4 runs with
      // stepping off, which comes back on when that call leaves.
      if (mState == Running)
         resume(true, frameCount());
      break;
   case Command::StepOut:
      // With 3 frames the level is 2, so stepping stays off until leaveFrame finds 3 - 1 <= 2.
      // From the outermost frame the level is -1 and stepping does not come back.
      if (mState == Running)
         resume(false, frameCount() - 1 > 0 ? frameCount() - 1 : -1);
      break;
   case Command::Evaluate:
      evaluate(command.word, command.number, command.text);
      break;
   case Command::FileList:
      sendFileList();
      break;
   case Command::BreakList:
      sendBreakList(command.word);
      break;
   case Command::Invalid:
      send("DBGERR Invalid command!\r\n");
      break;
   }
}

void TelnetDebugger::send(const char* text)
{
   TelnetSocket::sendText(mClientSocket, text);
}

void TelnetDebugger::sendBreakpointMoved(const char* file, U32 from, U32 to)
{
   send(("BRKMOV " + std::string(file) + " " + std::to_string(from) + " " + std::to_string(to) + "\r\n").c_str());
}

void TelnetDebugger::sendBreakpointCleared(const char* file, U32 line)
{
   send(("BRKCLR " + std::string(file) + " " + std::to_string(line) + "\r\n").c_str());
}

//------------------------------------------------------------------------------
// Breakpoints

TelnetDebugger::Breakpoint** TelnetDebugger::findBreakpoint(const char* file, U32 line)
{
   // The result is the link leading to the record, so removeBreakpoint can unlink it without
   // another search. Changes to the list can make it stale.
   for (Breakpoint** walk = &mBreakpoints; *walk; walk = &(*walk)->next)
      if ((*walk)->file == file && (*walk)->line == line)
         return walk;
   return nullptr;
}

U32 TelnetDebugger::adjustLine(CodeBlock* code, const char* file, U32 line, const Breakpoint* self)
{
   const U32 breakLine = code->findFirstBreakLine(line);
   if (breakLine == 0)
   {
      sendBreakpointCleared(file, line);
      return 0;
   }
   if (breakLine != line)
   {
      Breakpoint** other = findBreakpoint(file, breakLine);
      if (other && *other != self)
      {
         sendBreakpointCleared(file, line);
         return 0;
      }
      sendBreakpointMoved(file, line, breakLine);
   }
   return breakLine;
}

// Setting the same file and line again replaces the condition and settings and restarts the count.
// When no block of the file is found, the record keeps the requested line until applyBreakpoints
// checks it against one.
void TelnetDebugger::setBreakpoint(const char* file, U32 line, bool clearOnHit, S32 passCount, const char* condition)
{
   if (Breakpoint** existing = findBreakpoint(file, line))
   {
      Breakpoint* breakpoint = *existing;
      delete[] breakpoint->condition;
      breakpoint->condition = copyText(condition);
      breakpoint->passCount = passCount;
      breakpoint->clearOnHit = clearOnHit;
      breakpoint->curCount = 0;
      return;
   }

   if (CodeBlock* code = CodeBlock::find(file))
   {
      line = adjustLine(code, file, line, nullptr);
      if (line == 0)
         return;
      code->setBreakpoint(line);
   }

   Breakpoint* breakpoint = new Breakpoint();
   breakpoint->file = file;
   breakpoint->line = line;
   breakpoint->passCount = passCount;
   breakpoint->clearOnHit = clearOnHit;
   breakpoint->condition = copyText(condition);
   breakpoint->next = mBreakpoints;
   mBreakpoints = breakpoint;
}

// Afterwards *link holds the following record, which lets removeAllBreakpoints pass the list head
// until it is null. The record and its condition are freed.
void TelnetDebugger::removeBreakpoint(Breakpoint** link)
{
   Breakpoint* breakpoint = *link;
   *link = breakpoint->next;
   // Blocks are found by name rather than remembered (a remembered block may have been
   // deleted since); an older block of the file that is still loaded loses the break too.
   for (CodeBlock* code = CodeBlock::codeBlockList; code; code = code->nextFile)
      if (code->name == breakpoint->file)
         code->clearBreakpoint(breakpoint->line);
   delete[] breakpoint->condition;
   delete breakpoint;
}

void TelnetDebugger::removeBreakpoint(const char* file, U32 line)
{
   if (Breakpoint** link = findBreakpoint(file, line))
      removeBreakpoint(link);
}

void TelnetDebugger::removeAllBreakpoints()
{
   while (mBreakpoints)
      removeBreakpoint(&mBreakpoints);
}

void TelnetDebugger::applyBreakpoints(CodeBlock* code)
{
   if (mState == NotConnected || !code->name)
      return;
   for (Breakpoint** walk = &mBreakpoints; *walk;)
   {
      Breakpoint* breakpoint = *walk;
      if (breakpoint->file != code->name)
      {
         walk = &breakpoint->next;
         continue;
      }
      const U32 line = adjustLine(code, breakpoint->file, breakpoint->line, breakpoint);
      // adjustLine has already told the client. walk stays put, since its link now names the next
      // record.
      if (line == 0)
      {
         *walk = breakpoint->next;
         delete[] breakpoint->condition;
         delete breakpoint;
         continue;
      }
      breakpoint->line = line;
      code->setBreakpoint(line);
      walk = &breakpoint->next;
   }
   // While stepping, a block that arrives later needs its breaks too, or the step would run
   // through it without stopping.
   if (mStep)
      code->setAllBreaks();
}

//------------------------------------------------------------------------------
// Stepping

void TelnetDebugger::stepOn()
{
   for (CodeBlock* code = CodeBlock::codeBlockList; code; code = code->nextFile)
      code->setAllBreaks();
   mStep = true;
}

// Clearing all breaks takes those of real breakpoints as well, so they are set again from the
// list.
void TelnetDebugger::stepOff()
{
   for (CodeBlock* code = CodeBlock::codeBlockList; code; code = code->nextFile)
      code->clearAllBreaks();
   for (Breakpoint* breakpoint = mBreakpoints; breakpoint; breakpoint = breakpoint->next)
      if (CodeBlock* code = CodeBlock::find(breakpoint->file))
         code->setBreakpoint(breakpoint->line);
   mStep = false;
}

// Clearing mStopped lets the loop in breakProgram finish once serveClient returns. stepLevel is
// the depth enterFrame and leaveFrame compare with, or -1 for none.
void TelnetDebugger::resume(bool step, S32 stepLevel)
{
   if (step)
      stepOn();
   else
      stepOff();
   mStepLevel = stepLevel;
   mStopped = false;
   send("RUNNING\r\n");
}

void TelnetDebugger::continueCommand()
{
   if (mState == WaitingStartup)
      mState = Running;
   else
      resume(false, -1);
}

void TelnetDebugger::stepInCommand()
{
   // Without a level, calls are followed into their frames. The breaks are set before the state
   // becomes Running, so a program held at startup stops at the first break line it reaches.
   stepOn();
   mStepLevel = -1;
   mStopped = false;
   if (mState == WaitingStartup)
      mState = Running;
   else
      send("RUNNING\r\n");
}

// Serves StepOver: entering a frame deeper than the level turns stepping off, so the called
// function stops only at breakpoints.
void TelnetDebugger::enterFrame()
{
   if (mClientSocket != InvalidSocket && mStep && mStepLevel >= 0 && frameCount() > mStepLevel)
      stepOff();
}

// The frame being left is still counted, hence the - 1: with level 2, leaving the third frame
// gives 2 and stepping resumes. mStep is not tested, because StepOut runs with it off.
void TelnetDebugger::leaveFrame()
{
   if (mClientSocket != InvalidSocket && mStepLevel >= 0 && frameCount() - 1 <= mStepLevel)
      stepOn();
}

//------------------------------------------------------------------------------
// Stops

void TelnetDebugger::onBreakpointHit(CodeBlock* code, U32 line)
{
   // Script run during a stop, such as an evaluation, or as a condition may pass breaks itself and
   // must not start another stop.
   if (mStopped)
      return;
   if (mStep)
   {
      stepOff();
      breakProgram();
      return;
   }

   const char* file = code->name;
   Breakpoint** link = file ? findBreakpoint(file, line) : nullptr;
   if (!link)
      return;
   mStopped = true;
   const bool holds = conditionHolds((*link)->condition);
   // The condition is script: it may have changed the list, so the record is found again.
   link = findBreakpoint(file, line);
   // Hits count only when the condition holds. With a passCount of 3 the third such hit stops the
   // program and the count returns to 0; with 0 or 1 each one stops it.
   if (holds && link && ++(*link)->curCount >= (*link)->passCount)
   {
      (*link)->curCount = 0;
      // Removed before the stop, because commands served in breakProgram can change the list and
      // leave link dangling.
      if ((*link)->clearOnHit)
         removeBreakpoint(link);
      breakProgram();
   }
   mStopped = false;
}

bool TelnetDebugger::conditionHolds(const char* condition)
{
   // Run in the frame that hit the breakpoint, so the condition sees its locals.
   std::string text = std::string("$Debug::result = ") + condition + ";";
   Con::runScriptText(nullptr, text.c_str(), false, 0);
   return Con::getBoolVariable("$Debug::result");
}

// Runs inside the interpreter's hook call, so the script stands still while this loop turns. The
// three sends form a single BREAK line.
void TelnetDebugger::breakProgram()
{
   mStopped = true;
   send("BREAK");
   sendCallStack();
   send("\r\n");

   while (mStopped && mClientSocket != InvalidSocket)
   {
      serveClient();
      std::this_thread::yield();
   }
   if (mClientSocket == InvalidSocket)
      releaseProgram();
}

void TelnetDebugger::sendCallStack()
{
   for (S32 i = frameCount() - 1; i >= 0; i--)
   {
      const VariableDictionary* frame = gEvalState.stack[U32(i)];
      const char* file = frame->code && frame->code->name && frame->code->name[0] ? frame->code->name : "<none>";
      const U32 line = frame->code ? frame->code->findBreakLine(frame->ip).line : 0;
      std::string text = std::string(" ") + file + " " + std::to_string(line) + " ";
      if (const Namespace* ns = frame->scopeNamespace)
      {
         if (ns->mParent && ns->mParent->mPackage && ns->mParent->mPackage[0])
            text = text + ns->mParent->mPackage + "::";
         if (ns->mName && ns->mName[0])
            text = text + ns->mName + "::";
      }
      text += frame->scopeName ? frame->scopeName : "<none>";
      send(text.c_str());
   }
}

//------------------------------------------------------------------------------
// Evaluation, console lines and lists

void TelnetDebugger::evaluate(const char* tag, S32 frame, const char* expression)
{
   // With 3 frames, 7 becomes 2 and -4 becomes 0. On an empty stack the first test gives -1 and
   // the second turns it into 0, so their order matters.
   if (frame >= frameCount())
      frame = frameCount() - 1;
   if (frame < 0)
      frame = 0;
   std::string text = std::string("$Debug::result = ") + expression + ";";
   Con::runScriptText(nullptr, text.c_str(), false, frame);
   const char* result = Con::getVariable("$Debug::result");
   std::string reply = std::string("EVALOUT ") + tag + " " + (result[0] ? result : "\"\"") + "\r\n";
   send(reply.c_str());
}

void TelnetDebugger::postConsoleLine(const char* text)
{
   mPostEvent.setText(text);
   if (Game)
      Game->postEvent(&mPostEvent);
}

void TelnetDebugger::sendFileList()
{
   std::string reply = "FILELISTOUT ";
   bool first = true;
   for (CodeBlock* code = CodeBlock::codeBlockList; code; code = code->nextFile)
   {
      if (!code->name)
         continue;
      if (!first)
         reply += " ";
      reply += code->name;
      first = false;
   }
   reply += "\r\n";
   send(reply.c_str());
}

void TelnetDebugger::sendBreakList(const char* file)
{
   CodeBlock* code = CodeBlock::find(StringTable->insert(file));
   if (!code)
   {
      send("DBGERR No Such file!");
      return;
   }
   // breakListSize counts single numbers, two to a pair: a size of 6 gives 3 pairs. A block
   // without a list reports 0 pairs.
   const U32 pairs = code->breakList ? code->breakListSize / 2 : 0;
   std::string reply = std::string("BREAKLISTOUT ") + code->name + " " + std::to_string(pairs);
   for (U32 i = 0; i < pairs; i++)
      reply += " " + std::to_string(code->breakList[2 * i]) + " " + std::to_string(code->breakList[2 * i + 1]);
   reply += "\r\n";
   send(reply.c_str());
}

void TelnetDebugger::consume(U32, const char* line)
{
   // Console output goes out only after login; during PasswordExpected nothing is sent.
   if (!TelDebugger || (TelDebugger->mState != WaitingStartup && TelDebugger->mState != Running))
      return;
   std::string text = std::string("COUT ") + line + "\r\n";
   TelDebugger->send(text.c_str());
}
