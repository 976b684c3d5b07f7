// Call resolution and what calls print and publish (see callResolution.h).
#include "console/script/callResolution.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/script/opcodes.h"
#include "console/script/scriptOps.h"

namespace
{
enum
{
   TraceLineSize = 1024,
};

/// Appends text to a bounded line.
void appendText(char* line, U32 size, U32& len, const char* text)
{
   // One place is kept for the NUL, so text that does not fit is cut: a line of 1024 bytes takes
   // at most 1023 characters.
   while (*text && len + 1 < size)
      line[len++] = *text++;
   line[len] = 0;
}

/// "Entering " or "Leaving ", the package in brackets, then "ns::name".
U32 beginTraceLine(char (&line)[TraceLineSize], const char* verb, const char* package, Namespace* ns,
                   const char* fnName)
{
   U32 len = 0;
   line[0] = 0;
   // sizeof gives the whole buffer only because line is a reference to the array; for a plain
   // pointer it would be the pointer's size.
   appendText(line, sizeof(line), len, verb);
   if (package)
   {
      appendText(line, sizeof(line), len, "[");
      appendText(line, sizeof(line), len, package);
      appendText(line, sizeof(line), len, "]");
   }
   if (ns && ns->mName)
   {
      appendText(line, sizeof(line), len, ns->mName);
      appendText(line, sizeof(line), len, "::");
   }
   appendText(line, sizeof(line), len, fnName);
   return len;
}

} // namespace

Namespace::Entry* resolvePlainCall(StringTableEntry nsName, StringTableEntry fnName)
{
   return Namespace::find(nsName, nullptr)->lookup(fnName);
}

// Needs a non-null ns, with or without a site. Whatever the lookup returns is stored, a null
// included, so a repeated miss is answered from the site too.
Namespace::Entry* lookupAtSiteAgain(MethodCallSite* site, Namespace* ns, StringTableEntry fnName)
{
   if (!site)
      return ns->lookup(fnName);
   // Entries of an older sequence may no longer be the active functions, so all ways are dropped
   // together before one is filled.
   if (site->sequence != Namespace::getCacheSequence())
      *site = MethodCallSite{{}, {}, Namespace::getCacheSequence(), 0};
   // Ways are filled in turn, so once all are taken the one filled longest ago gives place.
   const U32 way = site->nextWay;
   site->nextWay = (way + 1) % MethodCallSite::Ways;
   site->ns[way] = ns;
   site->entry[way] = ns->lookup(fnName);
   return site->entry[way];
}

void printNamespaceChain(SimObject* object, Namespace* ns)
{
   char chain[1024];
   U32 len = 0;
   chain[0] = 0;
   for (Namespace* walk = ns; walk; walk = walk->mParent)
   {
      if (walk != ns)
         appendText(chain, sizeof(chain), len, " -> ");
      appendText(chain, sizeof(chain), len, walk->mName ? walk->mName : "");
   }
   Con::warnf("  Object %s(%d) %s", object->getName() ? object->getName() : "", object->getId(), chain);
}

void traceEntering(const char* package, Namespace* ns, const char* fnName, S32 bindCount, const char** argv)
{
   char line[TraceLineSize];
   U32 len = beginTraceLine(line, "Entering ", package, ns, fnName);
   appendText(line, sizeof(line), len, "(");
   for (S32 i = 0; i < bindCount; i++)
   {
      if (i)
         appendText(line, sizeof(line), len, ", ");
      appendText(line, sizeof(line), len, argv[i + 1]);
   }
   appendText(line, sizeof(line), len, ")");
   // The line is an argument, not the format, because script text in it may hold percent signs.
   Con::printf("%s", line);
}

void traceLeaving(const char* package, Namespace* ns, const char* fnName, const char* result)
{
   char line[TraceLineSize];
   U32 len = beginTraceLine(line, "Leaving ", package, ns, fnName);
   appendText(line, sizeof(line), len, "() - return ");
   appendText(line, sizeof(line), len, result);
   Con::printf("%s", line);
}

void publishRunningFile(CodeBlock* block, CodeBlock* previous)
{
   if (!block || !block->name)
      return;
   // Names are interned, so comparing pointers is enough. A null or unnamed previous block counts
   // as another file.
   if (previous && previous->name == block->name)
      return;
   Con::setVariable("$Con::File", block->name);
   Con::setVariable("$Con::Root", block->modPath);
}

const char* plainCallNamespace(U32 op, const CodeWord* code, U32 callIp)
{
   // Meant for plain call sites only. Under CallResolve, a zero high half means the operand is
   // still the namespace identifier; otherwise it holds the resolved entry, whose namespace gives
   // the name.
   const U32 resolvedAt = U32(code[callIp + 3] >> 32);
   return op == Op::CallResolve && resolvedAt == 0
             ? codeToIdentifier(code[callIp + 2])
             : codeToPointer<Namespace::Entry>(code[callIp + 2])->mNamespace->mName;
}

void reportCallStackOverflow(const char* where, const char* functionName)
{
   Con::errorf(ConsoleLogEntry::Script, "%s: script call stack overflow in %s; the evaluation is ended.", where,
               functionName ? functionName : "<top level>");
}
