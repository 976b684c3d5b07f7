#pragma once
// The console interface every subsystem uses: output at three levels with its
// consumers, in-memory log and "console.log"; global script variables; console
// types; script functions by name; evaluation of script and calls into it.
#include "platform/platform.h"
#include "platform/types.h"

#include <cstdarg>

class SimObject;
class Namespace;
class ConsoleArguments;
struct EnumTable;

/// Engine callbacks of script functions and methods. argv[0] is the function name; for
/// a method argv[1] is the object's id as text.
typedef const char* (*StringCallback)(SimObject* obj, S32 argc, const char** argv);
typedef S32 (*IntCallback)(SimObject* obj, S32 argc, const char** argv);
typedef F32 (*FloatCallback)(SimObject* obj, S32 argc, const char** argv);
/// Engine callbacks that read their arguments through ConsoleArguments
/// (console/consoleArguments.h, which a file defining or calling one includes).
typedef S32 (*IntNumbersCallback)(SimObject* obj, const ConsoleArguments& args);
typedef F32 (*FloatNumbersCallback)(SimObject* obj, const ConsoleArguments& args);
/// A text an engine function returns with its length (the text ends there), so that the
/// script taking it need not count it.
struct ConsoleText
{
   const char* text;
   U32 length;
};
typedef ConsoleText (*TextNumbersCallback)(SimObject* obj, const ConsoleArguments& args);
typedef void (*VoidCallback)(SimObject* obj, S32 argc, const char** argv);
typedef bool (*BoolCallback)(SimObject* obj, S32 argc, const char** argv);

/// One line of the in-memory log.
struct ConsoleLogEntry
{
   enum Level : S32
   {
      Normal = 0,
      Warning,
      Error,
   };
   enum Type : S32
   {
      General = 0,
      Assert,
      Script,
   };
   S32 mLevel;
   S32 mType;
   const char* mString; ///< one line, no line break
};

/// Receives every console message whole (line breaks and tabs included).
typedef void (*ConsumerCallback)(U32 level, const char* consoleLine);

/// Console type functions: text of one element, and one element from script values.
typedef const char* (*GetDataFunction)(void* dptr, const EnumTable* tbl, U32 flag);
typedef void (*SetDataFunction)(void* dptr, S32 argc, const char** argv, const EnumTable* tbl, U32 flag);

namespace Con
{
enum Constants : U32
{
   /// Longest formatted message (with its terminator); longer output is cut.
   MaxLineLength = 4096,
   /// Size of the tab-completion buffer.
   MaxCompletionLength = 4096,
   /// Type ids are 0..MaxTypes-1.
   MaxTypes = 256,
   /// Most arguments that executef passes.
   MaxExecuteArgs = 128,
};

/// Log modes for setLogMode (low two bits), plus the flag that writes the lines
/// printed before logging began.
enum LogMode : U32
{
   LogOff = 0,
   LogAppendPerLine = 1,
   LogKeepOpen = 2,
   LogWriteHistory = 4,
};

// ---- Start-up and shutdown ----------------------------------------------------
/// Creates the global namespace, walks the registration records, binds the console's
/// own variables and initialises the class registry. The console types (and any
/// variables bound before) must already be registered.
void init();
/// Closes the log file and releases the code of every script function.
void shutdown();
bool isActive();

// ---- Output -------------------------------------------------------------------
void printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warnf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void errorf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warnf(ConsoleLogEntry::Type type, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void errorf(ConsoleLogEntry::Type type, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void vprintf(ConsoleLogEntry::Level level, ConsoleLogEntry::Type type, const char* fmt, va_list args);

/// Consumers are called in the order they were added; adding one twice calls it twice.
void addConsumer(ConsumerCallback consumer);
/// Removes the first occurrence; nothing when absent.
void removeConsumer(ConsumerCallback consumer);

/// The in-memory log (valid until the next message or clearLog).
void getLog(ConsoleLogEntry*& log, U32& size);
/// Empties the in-memory log.
void clearLog();

/// Off, append per line or keep open, optionally with LogWriteHistory.
void setLogMode(U32 mode);
U32 getLogMode();
/// Writes one line to "console.log" as the log mode asks.
void writeToLogFile(const char* line);
/// The clock that dates the log's separator line (the local time unless replaced).
typedef void (*LocalTimeSource)(Platform::LocalTime& out);
void setLogClock(LocalTimeSource source);

/// Removes colour and other control bytes in place (keeps \b, \t, \n, \r and 18-127).
void stripColorChars(char* line);

// ---- Console types ------------------------------------------------------------
/// Fills the type slot (a later registration replaces it). Works before init.
void registerType(const char* typeName, S32 type, U32 size, GetDataFunction getFunc, SetDataFunction setFunc);
/// The registered name, or null for an empty slot.
const char* getTypeName(S32 type);
/// Sets element `index` of the value at dptr from script values.
void setData(S32 type, void* dptr, S32 index, S32 argc, const char** argv, const EnumTable* tbl = nullptr, U32 flag = 0);
/// Text of element `index` of the value at dptr ("" for an unregistered type).
const char* getData(S32 type, void* dptr, S32 index, const EnumTable* tbl = nullptr, U32 flag = 0);

// ---- Variables ----------------------------------------------------------------
// Names without a leading "$" get one. Variable names ignore letter case.

/// Binds the global to an engine variable of a console type. Works before init.
bool addVariable(const char* name, S32 type, void* pointer);
void setVariable(const char* name, const char* value);
/// Sets a variable of the innermost script call frame ("%" added when missing).
void setLocalVariable(const char* name, const char* value);
void setBoolVariable(const char* name, bool value);
void setIntVariable(const char* name, S32 value);
void setFloatVariable(const char* name, F32 value);
/// The text of the variable, "" when undefined. A name like obj.field.field (no "$")
/// reads fields of named objects.
const char* getVariable(const char* name);
bool getBoolVariable(const char* name, bool def = false);
S32 getIntVariable(const char* name, S32 def = 0);
F32 getFloatVariable(const char* name, F32 def = 0.0f);

// ---- Script functions ---------------------------------------------------------
/// Adds an engine function to a namespace (null: the global one). min/max count argv
/// with the function name; 0 means no bound.
void addCommand(const char* nsName, const char* name, StringCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
void addCommand(const char* nsName, const char* name, IntCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
void addCommand(const char* nsName, const char* name, FloatCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
void addCommand(const char* nsName, const char* name, VoidCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
void addCommand(const char* nsName, const char* name, BoolCallback cb, const char* usage, S32 minArgs, S32 maxArgs);
/// Documentation markers in a namespace's function list.
void markCommandGroup(const char* nsName, const char* name, const char* usage);
void addOverload(const char* nsName, const char* name, const char* usage);

// ---- Namespaces -----------------------------------------------------------------
/// The base namespace of the name (created when absent); the global one for null.
Namespace* lookupNamespace(const char* name);
bool linkNamespaces(const char* parentName, const char* childName);
bool unlinkNamespaces(const char* parentName, const char* childName);
bool classLinkNamespaces(Namespace* parent, Namespace* child);

// ---- Evaluation and calls (the interpreter defines these) -----------------------
/// Compiles and runs script text; with echo the text is printed after $Con::Prompt.
const char* evaluate(const char* string, bool echo = false, const char* fileName = nullptr);
const char* evaluatef(const char* string, ...) __attribute__((format(printf, 1, 2)));
/// True when a global function of that name exists. Callbacks that a script may leave
/// out are called only then: a missing one is not an error.
bool isFunction(const char* name);
/// Calls the global function argv[0].
const char* execute(S32 argc, const char* argv[]);
/// Calls the method argv[0] of the object (argv[1] receives the object's id).
const char* execute(SimObject* object, S32 argc, const char* argv[]);
/// execute with the texts as arguments: (count, function name, args...).
const char* executef(S32 argc, ...);
/// (object, count of method name and args, method name, args...).
const char* executef(SimObject* object, S32 argc, ...);
/// Stops every running script at its next loop pass or call, and every script that
/// starts, until clearScriptInterrupt: how a quit signal ends a busy script. Safe in a
/// signal handler.
void interruptScripts();
/// Scripts run again.
void clearScriptInterrupt();
/// Scratch text for a function's string result.
char* getReturnBuffer(U32 bufferSize);
/// Scratch text for building arguments.
char* getArgBuffer(U32 bufferSize);
char* getIntArg(S32 arg);
char* getFloatArg(F64 arg);

// ---- Helpers for the command line and script file names -------------------------
/// Expands a leading "~/" (the running script's mod folder) or "./" (its folder) into
/// filename. False, with an error and "" in filename, for an illegal path or overflow.
bool expandScriptFilename(char* filename, U32 size, const char* src);
/// Completes the word before the cursor (global variables after "$", an object's
/// methods after "name.", else global functions). Returns the new cursor position.
U32 tabComplete(char* inputBuffer, U32 cursorPos, U32 maxResultLength, bool forwardTab);
} // namespace Con
