// The console core: start-up and shutdown, global variables by name, engine functions by
// name, namespace links, script file names and tab completion.
#include "console/console.h"

#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/core/consoleInternal.h"
#include "console/objects/simBase.h"
#include "console/script/codeBlock.h"
#include "platform/scriptConversions.h"

// Gives the engine a by-name front to the script system: callers pass plain text names, which are
// interned and handed on to the global variable dictionary, the current script frame or a
// namespace. Start-up opens the log, creates the namespaces and then publishes the engine's own
// settings as script variables bound to their addresses; shutdown closes the log before the
// namespaces go. Script file names are expanded against the running code block. Tab completion
// keeps one shared state between calls, so repeated tabs continue from the previous result.
const char* gCurrentScriptFile = nullptr;
const char* gCurrentScriptRoot = nullptr;

namespace
{
bool gActive = false;
/// Script-visible setting that the engine itself does not read.
S32 gPrintLevel = 10;

/// Tab completion state: the last result, the object whose methods are being completed
/// (a weak reference) and the word being completed.
struct Completion
{
   char buffer[Con::MaxCompletionLength] = {0};
   SimObject* object = nullptr;
   U32 baseStart = 0;
   U32 baseLen = 0;
};

Completion gCompletion;

// The reference is registered under the address of gCompletion.object, so the old object must be
// unregistered while the pointer still names it, before the new one is stored. Null just drops the
// current object.
void setCompletionObject(SimObject* object)
{
   if (gCompletion.object)
      gCompletion.object->unregisterReference(&gCompletion.object);
   gCompletion.object = object;
   if (object)
      object->registerReference(&gCompletion.object);
}

bool isWordBreak(char c)
{
   return c == ' ' || c == '.' || c == '(';
}

/// Starts a completion for the word before the cursor; false when there is nothing to
/// complete (an object name that is empty or unknown).
bool beginCompletion(const char* input, U32 cursorPos)
{
   Platform::strcpyBounded(gCompletion.buffer, sizeof(gCompletion.buffer), input);
   U32 start = cursorPos;
   while (start > 0 && !isWordBreak(input[start - 1]))
      start--;
   gCompletion.baseStart = start;
   gCompletion.baseLen = cursorPos - start;

   // Without a dot before the word no object is involved, and any object left from an earlier
   // completion is dropped so that tabComplete picks variables or functions instead.
   if (start == 0 || input[start - 1] != '.')
   {
      setCompletionObject(nullptr);
      return true;
   }
   // A dot at the very start of the input has no room for a name before it.
   if (start < 2)
      return false;
   U32 nameEnd = start - 1;
   U32 nameStart = nameEnd;
   // Unlike isWordBreak, this scan does not stop at a dot, so in "a.b.c" the text looked up is
   // "a.b".
   while (nameStart > 0 && input[nameStart - 1] != ' ' && input[nameStart - 1] != '(')
      nameStart--;
   if (nameStart == nameEnd)
      return false;

   // The name sits in the middle of the caller's text, so it is copied out to get a terminator of
   // its own.
   Vector<char> name;
   for (U32 i = nameStart; i < nameEnd; i++)
      name.push_back(input[i]);
   name.push_back(0);
   SimObject* object = Sim::findObject(name.address());
   if (!object)
      return false;
   setCompletionObject(object);
   return true;
}

/// obj.field.field: fields of named objects, each value naming the next object.
const char* getObjectFieldPath(const char* path)
{
   // The path is cut up in place by overwriting its dots, so it works on a copy.
   char copy[Con::MaxLineLength];
   Platform::strcpyBounded(copy, sizeof(copy), path);

   char* part = copy;
   char* dot = Platform::strchr(part, '.');
   if (!dot)
      return ""; // the dot lay beyond the copy's room
   *dot = 0;
   SimObject* object = Sim::findObject(part);
   const char* value = "";
   while (dot)
   {
      if (!object)
         return "";
      part = dot + 1;
      dot = Platform::strchr(part, '.');
      if (dot)
         *dot = 0;
      value = object->getDataField(StringTable->insert(part), nullptr);
      if (!value || !value[0])
         return "";
      // Only a value with another field behind it is looked up as an object; the last one is
      // returned as plain text.
      if (dot)
         object = Sim::findObject(value);
   }
   return value;
}
} // namespace

namespace Con
{
// Uses lookup rather than insert, so asking about an unknown name does not add it to the string
// table; a name that was never interned cannot belong to a registered function.
bool isFunction(const char* name)
{
   StringTableEntry interned = StringTable->lookup(name);
   return interned && Namespace::global() && Namespace::global()->lookup(interned);
}

//------------------------------------------------------------------------------
// Start-up and shutdown

void init()
{
   gActive = true;
   startNewLogFile();
   gWarnUndefinedScriptVariables = false;
   Namespace::init();
   ConsoleConstructor::setup();
   setVariable("Con::prompt", "% ");
   // These bind the variable to engine storage instead of keeping a text value, so the storage has
   // to outlive the dictionary entry; globals meet that.
   addVariable("Con::logBufferEnabled", TypeBool, &gConsoleLogBufferEnabled);
   addVariable("Con::printLevel", TypeS32, &gPrintLevel);
   addVariable("Con::warnUndefinedVariables", TypeBool, &gWarnUndefinedScriptVariables);
   addVariable("Con::File", TypeString, &gCurrentScriptFile);
   addVariable("Con::Root", TypeString, &gCurrentScriptRoot);
   AbstractClassRep::initialize();
}

void shutdown()
{
   gActive = false;
   closeLogFile();
   Namespace::shutdown();
}

bool isActive()
{
   return gActive;
}

//------------------------------------------------------------------------------
// Variables

bool addVariable(const char* name, S32 type, void* pointer)
{
   return gEvalState.globalVars.addVariable(name, type, pointer);
}

// A null value is stored as an empty string. The '$' passed along is the prefix for global names;
// local ones use '%'.
void setVariable(const char* name, const char* value)
{
   gEvalState.globalVars.setVariable(internVariableName(name, '$'), value ? value : "");
}

// Sets the variable in the innermost script frame; with no script function running there is no
// frame and the call does nothing.
void setLocalVariable(const char* name, const char* value)
{
   if (gEvalState.stack.empty())
      return;
   gEvalState.stack.last()->setVariable(internVariableName(name, '%'), value ? value : "");
}

void setBoolVariable(const char* name, bool value)
{
   setVariable(name, value ? "1" : "0");
}

void setIntVariable(const char* name, S32 value)
{
   // The longest S32, "-2147483648", takes 12 bytes with its terminator, so 32 is ample.
   char text[32];
   Platform::sprintf(text, sizeof(text), "%d", value);
   setVariable(name, text);
}

void setFloatVariable(const char* name, F32 value)
{
   char text[32];
   scriptFormatFloat(text, sizeof(text), value);
   setVariable(name, text);
}

// A dotted name without '$' is read as an object field path, unless a function has that very name.
// "$a.b" therefore stays an ordinary global variable.
const char* getVariable(const char* name)
{
   if (name[0] != '$' && Platform::strchr(name, '.') && !isFunction(name))
      return getObjectFieldPath(name);
   return gEvalState.globalVars.getVariable(internVariableName(name, '$'));
}

// The default applies whenever the text is empty, so an unset variable and one set to "" look the
// same. A stored "0" is not empty and is parsed; the int and float versions follow the same rule.
bool getBoolVariable(const char* name, bool def)
{
   const char* value = getVariable(name);
   return value[0] ? Platform::strToBool(value) : def;
}

S32 getIntVariable(const char* name, S32 def)
{
   const char* value = getVariable(name);
   return value[0] ? scriptAtoi(value) : def;
}

F32 getFloatVariable(const char* name, F32 def)
{
   const char* value = getVariable(name);
   return value[0] ? F32(scriptAtof(value)) : def;
}

//------------------------------------------------------------------------------
// Engine functions and namespaces

Namespace* lookupNamespace(const char* name)
{
   return Namespace::find(name ? StringTable->insert(name) : nullptr);
}

// The link is made on the child, with the parent as its argument, the reverse of the parameter
// order here.
bool linkNamespaces(const char* parentName, const char* childName)
{
   return lookupNamespace(childName)->classLinkTo(lookupNamespace(parentName));
}

bool unlinkNamespaces(const char* parentName, const char* childName)
{
   return lookupNamespace(childName)->unlinkClass(lookupNamespace(parentName));
}

// For callers that already hold the namespaces; a null on either side gives false instead of a
// call.
bool classLinkNamespaces(Namespace* parent, Namespace* child)
{
   return parent && child && child->classLinkTo(parent);
}

// The five overloads differ only in the callback's return type, which lets the compiler choose the
// right registration from the function passed in.
void addCommand(const char* nsName, const char* name, StringCallback cb, const char* usage, S32 minArgs, S32 maxArgs)
{
   lookupNamespace(nsName)->addCommand(StringTable->insert(name), cb, usage, minArgs, maxArgs);
}

void addCommand(const char* nsName, const char* name, IntCallback cb, const char* usage, S32 minArgs, S32 maxArgs)
{
   lookupNamespace(nsName)->addCommand(StringTable->insert(name), cb, usage, minArgs, maxArgs);
}

void addCommand(const char* nsName, const char* name, FloatCallback cb, const char* usage, S32 minArgs, S32 maxArgs)
{
   lookupNamespace(nsName)->addCommand(StringTable->insert(name), cb, usage, minArgs, maxArgs);
}

void addCommand(const char* nsName, const char* name, VoidCallback cb, const char* usage, S32 minArgs, S32 maxArgs)
{
   lookupNamespace(nsName)->addCommand(StringTable->insert(name), cb, usage, minArgs, maxArgs);
}

void addCommand(const char* nsName, const char* name, BoolCallback cb, const char* usage, S32 minArgs, S32 maxArgs)
{
   lookupNamespace(nsName)->addCommand(StringTable->insert(name), cb, usage, minArgs, maxArgs);
}

void markCommandGroup(const char* nsName, const char* name, const char* usage)
{
   lookupNamespace(nsName)->markGroup(name, usage);
}

void addOverload(const char* nsName, const char* name, const char* usage)
{
   lookupNamespace(nsName)->addOverload(name, usage);
}

//------------------------------------------------------------------------------
// Script file names and tab completion

bool expandScriptFilename(char* filename, U32 size, const char* src)
{
   const char* running = CodeBlock::getCurrentName();
   bool fromMod = src[0] == '~' && src[1] == '/';
   bool fromFolder = src[0] == '.' && src[1] == '/';
   U32 srcLen = U32(Platform::strlen(src));

   // Other names, and all names while no script is running, are copied unchanged.
   if (!running || (!fromMod && !fromFolder))
   {
      if (srcLen + 1 > size)
      {
         errorf("Buffer overflow attempting to expand filename: %s", src);
         if (size)
            filename[0] = 0;
         return false;
      }
      Platform::memcpy(filename, src, srcLen + 1);
      return true;
   }

   const char* slash = fromMod ? Platform::strchr(running, '/') : Platform::strrchr(running, '/');
   if (!slash)
   {
      errorf("Illegal CodeBlock path detected (no mod directory): %s", running);
      if (size)
         filename[0] = 0;
      return false;
   }
   U32 baseLen = U32(slash - running);
   // Dropping the first character of src makes up for the terminator, so the total is exactly
   // baseLen + srcLen: "mod" (3) and "~/a.cs" (6) need 9 bytes for "mod/a.cs".
   if (baseLen + srcLen > size)
   {
      errorf("Buffer overflow attempting to expand filename: %s", src);
      if (size)
         filename[0] = 0;
      return false;
   }
   // The base, then the name without its first character ("~" or "."): the slash stays.
   Platform::memmove(filename, running, baseLen);
   // Copying srcLen bytes from the second character on takes the terminator along.
   Platform::memcpy(filename + baseLen, src + 1, srcLen);
   return true;
}

// Replaces the word before the cursor with a match and returns the new cursor position. The buffer
// must have room for maxResultLength bytes.
U32 tabComplete(char* inputBuffer, U32 cursorPos, U32 maxResultLength, bool forwardTab)
{
   if (!inputBuffer[0])
      return cursorPos;
   // Keeps the result small enough to be saved whole in gCompletion.buffer, which the repeat test
   // compares against.
   if (maxResultLength > MaxCompletionLength)
      maxResultLength = MaxCompletionLength;
   U32 length = U32(Platform::strlen(inputBuffer));
   if (cursorPos > length)
      cursorPos = length;

   // Text unchanged since the last result means another tab on the same word, so the saved start,
   // length and object are used again. The start must not lie behind the cursor, where the text is
   // about to be cut.
   bool repeat = Platform::strcmp(gCompletion.buffer, inputBuffer) == 0 && gCompletion.baseStart <= cursorPos;
   if (!repeat && !beginCompletion(inputBuffer, cursorPos))
   {
      // Forget this text, so that another tab does not complete against an older object.
      gCompletion.buffer[0] = 0;
      setCompletionObject(nullptr);
      return cursorPos;
   }

   // Ends the word at the cursor; what followed it is dropped.
   inputBuffer[cursorPos] = 0;
   const char* word = inputBuffer + gCompletion.baseStart;
   const char* newText = nullptr;
   if (gCompletion.object)
      newText = gCompletion.object->tabComplete(word, S32(gCompletion.baseLen), forwardTab);
   else if (word[0] == '$')
      newText = gEvalState.globalVars.tabComplete(word, S32(gCompletion.baseLen), forwardTab);
   else if (Namespace::global())
      newText = Namespace::global()->tabComplete(word, S32(gCompletion.baseLen), forwardTab);

   if (newText)
   {
      // The result and its terminator stay inside the caller's maximum.
      U32 room = maxResultLength > gCompletion.baseStart + 1 ? maxResultLength - gCompletion.baseStart - 1 : 0;
      // With a maximum of 20 and a word starting at 5, room is 14: the text fills 5 to 18 and the
      // terminator goes to 19.
      U32 newLen = U32(Platform::strlen(newText));
      if (newLen > room)
         newLen = room;
      Platform::memmove(inputBuffer + gCompletion.baseStart, newText, newLen);
      inputBuffer[gCompletion.baseStart + newLen] = 0;
      cursorPos = gCompletion.baseStart + newLen;
   }
   // Saving the result, but not changing baseLen, lets the next tab move on: after "$pl" became
   // "$player", the search still matches on the 3 typed characters.
   Platform::strcpyBounded(gCompletion.buffer, sizeof(gCompletion.buffer), inputBuffer);
   return cursorPos;
}
} // namespace Con

//------------------------------------------------------------------------------
// Clipboard group

namespace
{
void cClearScreen(SimObject*, S32, const char**)
{
   Con::clearLog();
}

// Without a hook installed the script gets an empty string, and setClipboard below reports false.
const char* cGetClipboard(SimObject*, S32, const char**)
{
   return Con::clipboardHooks.getClipboard ? Con::clipboardHooks.getClipboard() : "";
}

// argv[0] is not the text: the record below asks for exactly 2 arguments, counting the function
// name, so argv[1] is present.
bool cSetClipboard(SimObject*, S32, const char** argv)
{
   return Con::clipboardHooks.setClipboard && Con::clipboardHooks.setClipboard(argv[1]);
}

ConsoleConstructor gClipboardGroupBegin(nullptr, "Clipboard",
                                        "Miscellaneous functions to control the clipboard and clear the console.");
ConsoleConstructor gClsRecord(nullptr, "cls", cClearScreen, "Clear the screen.", 1, 1);
ConsoleConstructor gGetClipboardRecord(nullptr, "getClipboard", cGetClipboard, "Get text from the clipboard.", 1, 1);
ConsoleConstructor gSetClipboardRecord(nullptr, "setClipboard", cSetClipboard, "(string text)Set the system clipboard.",
                                       2, 2);
ConsoleConstructor gClipboardGroupEnd(nullptr, "Clipboard", nullptr);
} // namespace
