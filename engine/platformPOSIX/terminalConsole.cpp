#include "platformPOSIX/terminalConsole.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformPOSIX/signalActions.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

WinConsole* gWinConsole = nullptr;

// ---- The terminal's mode -------------------------------------------------------
// Kept in plain globals so that signal handlers may read them.
namespace
{
/// Signals that end the process by default: the terminal is restored, then the
/// signal goes on to whatever handled it before. (SIGINT and SIGTERM take the quit
/// path, which gives the terminal back on the way out: quitSignals.h.)
const int gFatalSignals[] = {SIGHUP, SIGQUIT, SIGABRT, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr U32 FatalSignalCount = sizeof(gFatalSignals) / sizeof(gFatalSignals[0]);

/// Ctrl+D, as a terminal in raw mode sends it.
constexpr U8 EndOfInputKey = 0x04;

struct TerminalState
{
   int fd = -1;
   termios original{};
   termios raw{};
   volatile sig_atomic_t rawActive = 0;
   struct sigaction previous[FatalSignalCount]{};
   bool installed[FatalSignalCount]{};
   struct sigaction previousContinue{};
   bool handlersInstalled = false;
   bool exitHookRegistered = false;
};
TerminalState gTerminal;

bool isFault(int signal)
{
   return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
   const int savedErrno = errno;
   Platform::restoreTerminal();
   for (U32 i = 0; i < FatalSignalCount; ++i)
      if (gFatalSignals[i] == signal)
         sigaction(signal, &gTerminal.previous[i], nullptr);
   // A real fault repeats when the handler returns, now under the previous action;
   // anything else is raised again for it.
   if (!(isFault(signal) && info && info->si_code > 0))
      raise(signal);
   errno = savedErrno;
}

/// Back from a stop (the shell put its own mode on the terminal meanwhile).
void onContinue(int)
{
   if (gTerminal.rawActive)
   {
      const int savedErrno = errno;
      tcsetattr(gTerminal.fd, TCSANOW, &gTerminal.raw);
      errno = savedErrno;
   }
}

void installSignalHandlers()
{
   if (gTerminal.handlersInstalled)
      return;
   struct sigaction action{};
   sigemptyset(&action.sa_mask);
   action.sa_sigaction = onFatalSignal;
   action.sa_flags = SA_SIGINFO;
   for (U32 i = 0; i < FatalSignalCount; ++i)
      gTerminal.installed[i] = Platform::takeSignal(gFatalSignals[i], action, &gTerminal.previous[i]);
   struct sigaction resume{};
   sigemptyset(&resume.sa_mask);
   resume.sa_handler = onContinue;
   resume.sa_flags = SA_RESTART;
   sigaction(SIGCONT, &resume, &gTerminal.previousContinue);
   gTerminal.handlersInstalled = true;
}

void removeSignalHandlers()
{
   if (!gTerminal.handlersInstalled)
      return;
   for (U32 i = 0; i < FatalSignalCount; ++i)
      if (gTerminal.installed[i])
         sigaction(gFatalSignals[i], &gTerminal.previous[i], nullptr);
   sigaction(SIGCONT, &gTerminal.previousContinue, nullptr);
   gTerminal.handlersInstalled = false;
}

void restoreTerminalAtExit()
{
   Platform::restoreTerminal();
}

/// Takes the terminal key by key without echo; the interrupt keys keep working.
bool enterRawMode(int fd)
{
   if (gTerminal.rawActive)
      return gTerminal.fd == fd;
   if (!isatty(fd) || tcgetattr(fd, &gTerminal.original) != 0)
      return false;
   // A background job may not change the terminal (it would be stopped for trying).
   pid_t owner = tcgetpgrp(fd);
   if (owner != -1 && owner != getpgrp())
      return false;
   gTerminal.raw = gTerminal.original;
   gTerminal.raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
   gTerminal.raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
   gTerminal.raw.c_cc[VMIN] = 1;
   gTerminal.raw.c_cc[VTIME] = 0;
   gTerminal.fd = fd;
   if (!gTerminal.exitHookRegistered)
      gTerminal.exitHookRegistered = std::atexit(restoreTerminalAtExit) == 0;
   installSignalHandlers();
   if (tcsetattr(fd, TCSANOW, &gTerminal.raw) != 0)
   {
      removeSignalHandlers();
      return false;
   }
   gTerminal.rawActive = 1;
   return true;
}

void leaveRawMode()
{
   Platform::restoreTerminal();
   removeSignalHandlers();
}

/// Bytes that would steer the terminal (escape sequences and the like) never reach it
/// from console text; backspace, line breaks and carriage returns do.
void dropTerminalControls(char* text)
{
   char* out = text;
   for (const char* in = text; *in; ++in)
   {
      unsigned char c = (unsigned char)*in;
      if ((c >= 0x20 && c != 0x7F) || c == '\b' || c == '\n' || c == '\r')
         *out++ = char(c);
   }
   *out = 0;
}

const char* prompt()
{
   return Con::getVariable("$Con::Prompt");
}
} // namespace

namespace Platform
{
void restoreTerminal()
{
   if (gTerminal.rawActive)
   {
      tcsetattr(gTerminal.fd, TCSANOW, &gTerminal.original);
      gTerminal.rawActive = 0;
   }
}
} // namespace Platform

// ---- The console ---------------------------------------------------------------

void WinConsole::create()
{
   create(STDIN_FILENO, STDOUT_FILENO);
}

void WinConsole::create(int inputFd, int outputFd)
{
   if (!gWinConsole)
      gWinConsole = new WinConsole(inputFd, outputFd);
}

void WinConsole::destroy()
{
   delete gWinConsole;
   gWinConsole = nullptr;
}

bool WinConsole::isEnabled()
{
   return gWinConsole && gWinConsole->mEnabled;
}

WinConsole::WinConsole(int inputFd, int outputFd) : mInputFd(inputFd), mOutputFd(outputFd)
{
   mLine[0] = 0;
   for (char* line : mHistory)
      line[0] = 0;
   Con::addConsumer(consumeLine);
}

WinConsole::~WinConsole()
{
   Con::removeConsumer(consumeLine);
   if (mRawTerminal)
   {
      // The shell's prompt follows on a clean line, not after ours.
      writeRaw("\r\x1b[K", 4);
      leaveRawMode();
   }
}

void WinConsole::enable(bool on)
{
   mEnabled = on;
   mShowsOutput = on;
   if (!on)
   {
      if (mRawTerminal)
         leaveRawMode();
      mRawTerminal = false;
      return;
   }
   mRawTerminal = enterRawMode(mInputFd);
   // A terminal that cannot be taken (this is a background job) is not read either:
   // reading it would stop the process.
   mInputClosed = !mRawTerminal && isatty(mInputFd);
   if (mRawTerminal)
   {
      writeTitle();
      printf("%s", prompt());
   }
}

void WinConsole::writeTitle()
{
   const char* title = Con::getVariable("$Con::WindowTitle");
   if (!title[0] || !isatty(mOutputFd))
      return;
   char text[LineSize];
   Platform::strcpyBounded(text, sizeof(text), title);
   dropTerminalControls(text);
   writeRaw("\x1b]0;", 4);
   writeRaw(text, U32(std::strlen(text)));
   writeRaw("\x07", 1);
}

void WinConsole::writeRaw(const char* text, U32 length)
{
   while (length)
   {
      ssize_t written = write(mOutputFd, text, length);
      if (written < 0 && errno == EINTR)
         continue;
      if (written <= 0)
         return;
      text += written;
      length -= U32(written);
   }
}

void WinConsole::writeFiltered(char* text)
{
   for (char* c = text; *c; ++c)
      if (*c == '\t')
         *c = '^';
   Con::stripColorChars(text);
   dropTerminalControls(text);
   writeRaw(text, U32(std::strlen(text)));
}

void WinConsole::printf(const char* fmt, ...)
{
   char buffer[OutputBufferSize];
   va_list args;
   va_start(args, fmt);
   Platform::vsprintf(buffer, sizeof(buffer), fmt, args);
   va_end(args);
   writeFiltered(buffer);
}

void WinConsole::consumeLine(U32, const char* line)
{
   if (!gWinConsole || !gWinConsole->mShowsOutput)
      return;
   if (!gWinConsole->mRawTerminal)
   {
      gWinConsole->printf("%s\n", line);
      return;
   }
   // Over the prompt line, then the prompt and the partly typed line again below.
   gWinConsole->writeRaw("\r\x1b[K", 4);
   gWinConsole->printf("%s\n%s%s", line, prompt(), gWinConsole->mLine);
}

void WinConsole::addInputToWaitFor(std::vector<pollfd>& waited) const
{
   if (mEnabled && !mInputClosed)
      waited.push_back(pollfd{mInputFd, POLLIN, 0});
}

void WinConsole::process()
{
   if (!mEnabled || mInputClosed)
      return;
   pollfd pending{mInputFd, POLLIN, 0};
   if (poll(&pending, 1, 0) <= 0)
      return;
   // A closed descriptor: nobody types.
   if (pending.revents & POLLNVAL)
   {
      mInputClosed = true;
      return;
   }
   if (!(pending.revents & (POLLIN | POLLHUP)))
      return;
   U8 bytes[256];
   ssize_t count = read(mInputFd, bytes, sizeof(bytes));
   if (count < 0)
      return;
   if (count == 0)
   {
      // Only the end of input that was there quits: a terminal's, or that of a pipe or
      // file that delivered something. An input that never had any (/dev/null, an empty
      // file) leaves the program running until a script quits.
      if (!mRawTerminal && !mInputDelivered)
      {
         mInputClosed = true;
         return;
      }
      // A last line without a line break still runs.
      if (!mRawTerminal && mLineLength)
         submitLine();
      endSession();
      return;
   }
   mInputDelivered = true;

   std::string echo;
   for (ssize_t i = 0; i < count && !mInputClosed; ++i)
   {
      if (mRawTerminal)
         handleKey(bytes[i], echo);
      else
         handlePlainByte(bytes[i]);
   }
   if (!echo.empty())
      writeFiltered(echo.data());
}

void WinConsole::handlePlainByte(U8 c)
{
   bool lineBreak = c == '\r' || c == '\n';
   bool pairedLineFeed = c == '\n' && mAfterCarriageReturn;
   mAfterCarriageReturn = c == '\r';
   if (pairedLineFeed)
      return;
   if (lineBreak)
      submitLine();
   else if (mLineLength < LineSize - 1)
   {
      mLine[mLineLength++] = char(c);
      mLine[mLineLength] = 0;
   }
}

void WinConsole::handleKey(U8 c, std::string& echo)
{
   // Special keys arrive as ESC '[' (or ESC 'O'), parameters, then one final byte.
   if (mEscapeState == 1)
   {
      mEscapeState = (c == '[' || c == 'O') ? 2 : 0;
      if (mEscapeState)
         return;
   }
   else if (mEscapeState == 2)
   {
      if (c >= 0x20 && c < 0x40)
         return;
      mEscapeState = 0;
      if (c == 'A')
         historyUp(echo);
      else if (c == 'B')
         historyDown(echo);
      else if (c == 'Z')
         complete(false, echo);
      return;
   }

   bool pairedLineFeed = c == '\n' && mAfterCarriageReturn;
   mAfterCarriageReturn = c == '\r';
   if (pairedLineFeed)
      return;

   switch (c)
   {
   case 0x1B:
      mEscapeState = 1;
      break;
   case '\r':
   case '\n':
      echo += '\n';
      echo += prompt();
      // What was typed shows before anything the line prints when it runs.
      writeFiltered(echo.data());
      echo.clear();
      submitLine();
      break;
   case '\b':
   case 0x7F:
      backspace(echo);
      break;
   case '\t':
      complete(true, echo);
      break;
   case EndOfInputKey:
      // On an empty line it ends the session, as at the end of piped input.
      if (!mLineLength)
         endSession();
      break;
   default:
      if (c >= 0x20)
         append(c, echo);
      break;
   }
}

void WinConsole::append(U8 c, std::string& echo)
{
   // The line holds at most LineSize - 1 characters; further keys are ignored.
   if (mLineLength >= LineSize - 1)
      return;
   mLine[mLineLength++] = char(c);
   mLine[mLineLength] = 0;
   echo += char(c);
}

void WinConsole::backspace(std::string& echo)
{
   if (!mLineLength)
      return;
   mLine[--mLineLength] = 0;
   echo += "\b \b";
}

void WinConsole::replaceLine(const char* text, std::string& echo)
{
   for (U32 i = 0; i < mLineLength; ++i)
      echo += "\b \b";
   Platform::strcpyBounded(mLine, sizeof(mLine), text);
   mLineLength = U32(std::strlen(mLine));
   echo += mLine;
}

void WinConsole::historyUp(std::string& echo)
{
   U32 previous = (mHistoryIndex + HistoryLines - 1) % HistoryLines;
   if (!mHistory[previous][0])
      return;
   mHistoryIndex = previous;
   replaceLine(mHistory[mHistoryIndex], echo);
}

void WinConsole::historyDown(std::string& echo)
{
   if (mHistory[mHistoryIndex][0])
      mHistoryIndex = (mHistoryIndex + 1) % HistoryLines;
   replaceLine(mHistory[mHistoryIndex], echo);
}

void WinConsole::complete(bool forward, std::string& echo)
{
   for (U32 i = 0; i < mLineLength; ++i)
      echo += "\b \b";
   // The completion stays inside the line buffer, terminator included.
   Con::tabComplete(mLine, mLineLength, LineSize, forward);
   mLine[LineSize - 1] = 0;
   mLineLength = U32(std::strlen(mLine));
   echo += mLine;
}

void WinConsole::submitLine()
{
   Platform::strcpyBounded(mHistory[mHistoryIndex], LineSize, mLine);
   mHistoryIndex = (mHistoryIndex + 1) % HistoryLines;
   postLine(mLine);
   mLine[0] = 0;
   mLineLength = 0;
}

void WinConsole::postLine(const char* text)
{
   mEvent.setText(text);
   if (Game)
      Game->postEvent(&mEvent);
}

void WinConsole::endSession()
{
   mInputClosed = true;
   // As a last line, it runs after the lines before it, and a journal replays it there.
   postLine("quit();");
}
