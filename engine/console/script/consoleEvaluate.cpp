// Evaluation of script text and calls of script functions from engine code.
#include "console/script/codeBlock.h"
#include "console/console.h"
#include "console/script/compiler.h"
#include "console/script/consoleExec.h"
#include "console/script/lexer.h"
#include "console/script/parser.h"
#include "console/script/stringStack.h"
#include "console/core/consoleInternal.h"
#include "console/objects/simBase.h"
#include "core/stringTable.h"
#include "platform/scriptConversions.h"

#include <cstdarg>
#include <cstdio>

namespace
{
/// The argument texts engine code took for a callback (Con::getArgBuffer, getIntArg,
/// getFloatArg) are scratch of that one call: given back when it returns, whether a script
/// function ran or not (a missing callback runs none), so that engine code calling back
/// every frame takes no more room each time.
struct CallbackArgumentsReturned
{
   CallbackArgumentsReturned() = default;
   CallbackArgumentsReturned(const CallbackArgumentsReturned&) = delete;
   CallbackArgumentsReturned& operator=(const CallbackArgumentsReturned&) = delete;
   ~CallbackArgumentsReturned() { gStringStack.resetArgBuffer(); }
};
} // namespace

namespace Con
{
const char* runScriptText(const char* fileName, const char* text, bool noCalls, S32 setFrame)
{
   CodeBlock* block = new CodeBlock();
   if (!block->compileSource(fileName, text))
   {
      delete block;
      return "";
   }
   return block->exec(0, fileName, nullptr, 0, nullptr, noCalls, nullptr, setFrame);
}

bool runWholeScriptText(const char* fileName, const char* text)
{
   // Parsed once under the file's name, so that a syntax error is reported as exec reports
   // it; then run unnamed, as eval runs text ("./" paths in it stay as they are written).
   clearSyntaxError();
   Compiler::freeNodes();
   parseSource(text, StringTable->insert(fileName), nullptr);
   Compiler::freeNodes();
   if (hadSyntaxError())
      return false;
   runScriptText(nullptr, text, false, -1);
   return true;
}

const char* evaluate(const char* string, bool echo, const char* fileName)
{
   if (echo)
      Con::printf("%s%s", Con::getVariable("$Con::Prompt"), string);
   if (fileName)
      fileName = StringTable->insert(fileName);
   return runScriptText(fileName, string, false, -1);
}

const char* evaluatef(const char* string, ...)
{
   char buffer[4096];
   va_list args;
   va_start(args, string);
   std::vsnprintf(buffer, sizeof(buffer), string, args);
   va_end(args);
   return runScriptText(nullptr, buffer, false, -1);
}

const char* execute(S32 argc, const char* argv[])
{
   const CallbackArgumentsReturned returned;
   if (argc < 1)
      return "";
   Namespace::Entry* entry = Namespace::global()->lookup(StringTable->insert(argv[0]));
   if (!entry)
   {
      Con::warnf(ConsoleLogEntry::Script, "%s: Unknown command.", argv[0]);
      return "";
   }
   return entry->execute(argc, argv, &gEvalState);
}

const char* execute(SimObject* object, S32 argc, const char* argv[])
{
   const CallbackArgumentsReturned returned;
   if (argc < 2)
      return "";
   if (!object->getNamespace())
   {
      Con::warnf(ConsoleLogEntry::Script, "Con::execute - %d has no namespace: %s", object->getId(), argv[0]);
      return "";
   }
   // Most callbacks have no script method: nothing is formatted for those.
   Namespace::Entry* entry = object->getNamespace()->lookup(StringTable->insert(argv[0]));
   if (!entry)
      return "";
   // The id text lives as long as the call: nested calls get their own.
   char idText[16];
   scriptFormatS32(idText, S32(object->getId()));
   argv[1] = idText;
   SimObject* saved = gEvalState.thisObject;
   gEvalState.thisObject = object;
   const char* result = entry->execute(argc, argv, &gEvalState);
   gEvalState.thisObject = saved;
   return result;
}

const char* executef(S32 argc, ...)
{
   const char* argv[MaxExecuteArgs];
   if (argc > S32(MaxExecuteArgs))
      argc = MaxExecuteArgs;
   va_list args;
   va_start(args, argc);
   for (S32 i = 0; i < argc; i++)
      argv[i] = va_arg(args, const char*);
   va_end(args);
   return execute(argc, argv);
}

const char* executef(SimObject* object, S32 argc, ...)
{
   const char* argv[MaxExecuteArgs];
   if (argc > S32(MaxExecuteArgs) - 1)
      argc = MaxExecuteArgs - 1;
   va_list args;
   va_start(args, argc);
   argv[0] = argc > 0 ? va_arg(args, const char*) : "";
   argv[1] = "";
   for (S32 i = 1; i < argc; i++)
      argv[i + 1] = va_arg(args, const char*);
   va_end(args);
   return execute(object, argc + 1, argv);
}
}
