#pragma once
// The text console on the process's terminal: every console line is shown there, and a
// line typed there becomes a console event. On a terminal the input is taken key by key
// in raw mode (line editing, history on the arrow keys, tab completion, the prompt kept
// under the output); the terminal's own mode comes back when the console is switched
// off and on every way out of the process (normal exit, fatal assertion, fatal signal).
// When standard input is not a terminal, it is read as plain text lines. The end of the
// input (Ctrl+D on an empty line at a terminal) quits the program, unless the input never
// delivered anything (/dev/null, an empty file, a closed descriptor): that means there is
// no one typing, and the program runs until a script quits. Until a script switches
// the console on or off, console lines go to the output as plain lines (nothing typed is
// read): a script run from a terminal is heard there.
#include "platform/event.h"
#include "platform/types.h"

#include <poll.h>

#include <string>
#include <vector>

class WinConsole
{
public:
   /// Bytes of the input line, its terminator included.
   static constexpr U32 LineSize = 512;
   static constexpr U32 HistoryLines = 10;
   /// Formatted output is cut to this many bytes, terminator included.
   static constexpr U32 OutputBufferSize = 4096;

   /// Creates the console, switched off, on standard input and output.
   static void create();
   /// The same on other descriptors (a pseudo-terminal in tests).
   static void create(int inputFd, int outputFd);
   static void destroy();
   /// False when there is no console.
   static bool isEnabled();

   /// Switching on takes the terminal (raw mode, title, prompt); off gives it back and
   /// silences the output.
   void enable(bool on);
   /// Once per main-loop pass: handles what was typed since the last pass.
   void process();
   /// Adds the input to what a waiting main loop wakes for, while it is read.
   void addInputToWaitFor(std::vector<pollfd>& waited) const;
   /// Writes text cut to OutputBufferSize, tabs shown as '^', colour and other control
   /// bytes removed.
   void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

   /// True while the input is taken key by key from a terminal.
   bool isRawTerminal() const { return mRawTerminal; }
   const char* getInputLine() const { return mLine; }

private:
   WinConsole(int inputFd, int outputFd);
   ~WinConsole();
   WinConsole(const WinConsole&) = delete;
   WinConsole& operator=(const WinConsole&) = delete;

   static void consumeLine(U32 level, const char* line);

   void handleKey(U8 c, std::string& echo);
   void handlePlainByte(U8 c);
   void historyUp(std::string& echo);
   void historyDown(std::string& echo);
   void complete(bool forward, std::string& echo);
   void backspace(std::string& echo);
   void append(U8 c, std::string& echo);
   /// Replaces the typed line, on screen too.
   void replaceLine(const char* text, std::string& echo);
   /// Posts the typed line as a console event and keeps it in the history.
   void submitLine();
   void postLine(const char* text);
   /// No more input is read, and the program quits.
   void endSession();
   /// Writes text as printf does, changing it in place.
   void writeFiltered(char* text);
   void writeRaw(const char* text, U32 length);
   void writeTitle();

   bool mEnabled = false;
   /// Console lines reach the output: from the start, then while the console is on.
   bool mShowsOutput = true;
   int mInputFd;
   int mOutputFd;
   ConsoleEvent mEvent;
   char mLine[LineSize];
   U32 mLineLength = 0;
   char mHistory[HistoryLines][LineSize];
   U32 mHistoryIndex = 0;

   bool mRawTerminal = false;
   bool mInputClosed = false;
   /// Bytes have been read from an input that is not a terminal.
   bool mInputDelivered = false;
   bool mAfterCarriageReturn = false; ///< a LF right after CR ends no second line
   U8 mEscapeState = 0;               ///< inside a terminal key sequence
};

/// The process's text console (null until WinConsole::create).
extern WinConsole* gWinConsole;

namespace Platform
{
/// Puts the terminal back into the mode it had before the console took it; does
/// nothing when the console holds no terminal. Safe inside a signal handler.
void restoreTerminal();
} // namespace Platform
