// Script functions for output, meta-scripting, packages and input.
#include "console/console.h"
#include "console/script/consoleExec.h"
#include "console/core/consoleInternal.h"
#include "console/consoleObject.h"
#include "console/core/consoleServices.h"
#include "console/script/lexer.h"
#include "platform/scriptConversions.h"
#include "console/script/stringStack.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>

namespace
{
/// All arguments from the first joined without separator, in a return buffer.
const char* joinArguments(S32 argc, const char** argv)
{
   // Measures first and copies afterwards, so the buffer fits exactly. Index 0 is the called
   // function's own name and is skipped; with the texts "ab" and "c" len is 3 and 4 bytes are
   // asked for.
   U32 len = 0;
   for (S32 i = 1; i < argc; i++)
      len += U32(std::strlen(argv[i]));
   char* out = Con::getReturnBuffer(len + 1);
   char* w = out;
   for (S32 i = 1; i < argc; i++)
   {
      U32 n = U32(std::strlen(argv[i]));
      std::memmove(w, argv[i], n);
      w += n;
   }
   *w = 0;
   return out;
}
}

ConsoleFunction(expandFilename, const char*, 2, 2, "(string filename)")
{
   char* out = Con::getReturnBuffer(1024);
   if (!Con::expandScriptFilename(out, 1024, argv[1]))
      return "";
   return out;
}

ConsoleFunctionGroupBegin(Output, "Functions to output to the console.");

ConsoleFunction(echo, void, 2, 0, "echo(text [, ... ])")
{
   // The text goes through "%s" so that a percent sign in it is printed and not read as a format.
   Con::printf("%s", joinArguments(argc, argv));
}

ConsoleFunction(warn, void, 2, 0, "warn(text [, ... ])")
{
   Con::warnf(ConsoleLogEntry::General, "%s", joinArguments(argc, argv));
}

ConsoleFunction(error, void, 2, 0, "error(text [, ... ])")
{
   Con::errorf(ConsoleLogEntry::General, "%s", joinArguments(argc, argv));
}

ConsoleFunction(expandEscape, const char*, 2, 2, "expandEscape(text)")
{
   // Room for each character to grow to four, plus the terminator: a text of 2 characters gets 9
   // bytes.
   char* out = Con::getReturnBuffer(U32(std::strlen(argv[1])) * 4 + 1);
   expandEscapeString(out, argv[1]);
   return out;
}

ConsoleFunction(collapseEscape, const char*, 2, 2, "collapseEscape(text)")
{
   U32 len = U32(std::strlen(argv[1]));
   char* out = Con::getReturnBuffer(len + 1);
   // collapseEscapeString works in place, so it gets a copy and the argument stays as it was; len
   // + 1 takes the terminator along.
   std::memmove(out, argv[1], len + 1);
   collapseEscapeString(out);
   return out;
}

ConsoleFunction(setLogMode, void, 2, 2, "setLogMode(mode);")
{
   Con::setLogMode(U32(scriptAtoi(argv[1])));
}

ConsoleFunction(setEchoFileLoads, void, 2, 2, "setEchoFileLoads(bool);")
{
   // Does nothing while there is no resource manager.
   if (gResourceManager)
      gResourceManager->setEchoFileLoads(Platform::strToBool(argv[1]));
}

ConsoleFunctionGroupEnd(Output);

ConsoleFunction(Quit, void, 1, 1, "quit() End execution of Morvel.")
{
   Platform::postQuitMessage(0);
}

ConsoleFunction(gotoWebPage, void, 2, 2, "( address ) - Open a web page in the user's favorite web browser.")
{
   ConsoleServices::hooks().openWebBrowser(argv[1]);
}

ConsoleFunctionGroupBegin(MetaScripting, "Functions that let you manipulate the scripting engine programmatically.");

ConsoleFunction(call, const char*, 2, 0, "call(funcName [,args ...])")
{
   // Drops this function's own name, so the function to run becomes argument 0: call("echo", "hi")
   // arrives with argc 3 and passes on 2.
   return Con::execute(argc - 1, argv + 1);
}

ConsoleFunction(compile, bool, 2, 2, "compile(fileName)")
{
   return Con::compileFile(argv[1]);
}

ConsoleFunction(exec, bool, 2, 4, "exec(fileName [, nocalls [,journalScript]])")
{
   // argc counts the function's name, so the first optional argument is argv[2] and exists from
   // argc 3 on.
   bool noCalls = argc >= 3 && scriptAtoi(argv[2]) != 0;
   bool journalScript = argc >= 4 && scriptAtoi(argv[3]) != 0;
   return Con::executeFile(argv[1], noCalls, journalScript);
}

ConsoleFunction(eval, const char*, 2, 2, "eval(consoleString)")
{
   return Con::evaluate(argv[1], false, nullptr);
}

ConsoleFunction(export, void, 2, 4, "export(searchString [, fileName [,append]])")
{
   char path[1024];
   const char* fileName = nullptr;
   bool append = argc == 4 && Platform::strToBool(argv[3]);
   // Without a file name, or when it cannot be expanded, fileName stays null and the variables are
   // written to the console.
   if (argc >= 3 && Con::expandScriptFilename(path, sizeof(path), argv[2]))
      fileName = path;
   gEvalState.globalVars.exportVariables(argv[1], fileName, append);
}

ConsoleFunction(deleteVariables, void, 2, 2, "deleteVariables(wildCard)")
{
   gEvalState.globalVars.deleteVariables(argv[1]);
}

ConsoleFunction(trace, void, 2, 2, "trace(bool)")
{
   gEvalState.traceOn = Platform::strToBool(argv[1]);
   Con::printf("Console trace is %s", gEvalState.traceOn ? "on." : "off.");
}

ConsoleFunctionGroupEnd(MetaScripting);

ConsoleFunction(backtrace, void, 1, 1, "Print the call stack.")
{
   // The first pass adds up the length and has to count exactly what the second pass writes, as
   // put does not check the space. A frame for bar in namespace Foo is "->Foo::bar": 2 + 3 + 2 + 3
   // = 10 characters, and the buffer gets one more for the terminator.
   U32 len = 0;
   for (U32 i = 0; i < gEvalState.stack.size(); i++)
   {
      VariableDictionary* frame = gEvalState.stack[i];
      len += 2;
      // The global namespace has a null name, so its functions are listed without a prefix.
      if (frame->scopeNamespace && frame->scopeNamespace->mName)
         len += U32(std::strlen(frame->scopeNamespace->mName)) + 2;
      if (frame->scopeName)
         len += U32(std::strlen(frame->scopeName));
   }
   char* text = Con::getReturnBuffer(len + 1);
   char* w = text;
   // Copies a part without its terminator and moves w on; the single terminator is written after
   // the loop.
   auto put = [&w](const char* part) {
      U32 n = U32(std::strlen(part));
      std::memcpy(w, part, n);
      w += n;
   };
   // The innermost frame is last in the stack, so the trace reads from the outermost call to the
   // current one.
   for (U32 i = 0; i < gEvalState.stack.size(); i++)
   {
      VariableDictionary* frame = gEvalState.stack[i];
      put("->");
      if (frame->scopeNamespace && frame->scopeNamespace->mName)
      {
         put(frame->scopeNamespace->mName);
         put("::");
      }
      if (frame->scopeName)
         put(frame->scopeName);
   }
   *w = 0;
   Con::printf("BackTrace: %s", text);
}

ConsoleFunctionGroupBegin(Packages, "Functions relating to the control of packages.");

ConsoleFunction(isPackage, bool, 2, 2, "isPackage(packageName)")
{
   // Namespace takes package names as string table entries, so the script's text is interned
   // first.
   return Namespace::isPackage(StringTable->insert(argv[1]));
}

ConsoleFunction(activatePackage, void, 2, 2, "activatePackage(packageName)")
{
   Namespace::activatePackage(StringTable->insert(argv[1]));
}

ConsoleFunction(deactivatePackage, void, 2, 2, "deactivatePackage(packageName)")
{
   Namespace::deactivatePackage(StringTable->insert(argv[1]));
}

ConsoleFunctionGroupEnd(Packages);

ConsoleFunctionGroupBegin(InputManagement, "Functions that let you deal with input from scripts");

ConsoleFunction(deactivateDirectInput, void, 1, 1,
                "Deactivate input. (ie, ungrab the mouse so the user can do other things.")
{
   ConsoleServices::Hooks& services = ConsoleServices::hooks();
   // Calls the hook only while input is active, so a repeated call does nothing.
   if (services.isInputActive())
      services.deactivateInput();
}

ConsoleFunction(activateDirectInput, void, 1, 1, "Activate input. (ie, grab the mouse again so the user can play our game.")
{
   ConsoleServices::Hooks& services = ConsoleServices::hooks();
   if (!services.isInputActive())
      services.activateInput();
}

ConsoleFunctionGroupEnd(InputManagement);
