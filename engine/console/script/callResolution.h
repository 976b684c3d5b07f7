#pragma once
// Call resolution as the interpreter does it: plain call sites resolved once and again after
// the namespaces change, method and parent calls through each site's memory of the
// namespaces it met; and what calls print and publish (the call trace, the namespace chain
// of a missing method, the running file).
#include "console/core/consoleInternal.h"
#include "console/script/codeBlock.h"
#include "platform/types.h"

// A resolved plain call site keeps its entry in the second operand and, in the high half of
// its call-kind word, the namespace cache sequence it was resolved at. A package change (or
// any other change of the namespaces) moves the sequence on, and the site is then resolved
// again so it reaches the function active now.
inline CodeWord kindWord(U32 kind, U32 sequence)
{
   return (CodeWord(sequence) << 32) | kind;
}

/// The function a plain call of fnName in namespace nsName (null: the global one) reaches now.
Namespace::Entry* resolvePlainCall(StringTableEntry nsName, StringTableEntry fnName);

/// lookupAtSite when the site (null beyond the most a block can number) has not met the
/// namespace lately or the namespaces changed since.
Namespace::Entry* lookupAtSiteAgain(MethodCallSite* site, Namespace* ns, StringTableEntry fnName);

/// The function the method or parent call at callIp reaches from `ns`: looked up again only
/// when the site has not met the namespace lately or the namespaces changed since.
[[gnu::always_inline]] inline Namespace::Entry* lookupAtSite(CodeBlock* block, U32 callIp, Namespace* ns,
                                                             StringTableEntry fnName)
{
   if (const MethodCallSite* site = block->methodSites.ran(callIp))
      if (site->sequence == Namespace::getCacheSequence())
         for (U32 way = 0; way < MethodCallSite::Ways; way++)
            if (site->ns[way] == ns)
               return site->entry[way];
   return lookupAtSiteAgain(block->methodSites.at(callIp, block->codeSize), ns, fnName);
}

/// Warns with the object and the chain of namespaces a method was looked for in.
void printNamespaceChain(SimObject* object, Namespace* ns);

/// The trace's line for a call entering "ns::fnName" (the package in brackets) with its
/// bindCount arguments from argv[1].
void traceEntering(const char* package, Namespace* ns, const char* fnName, S32 bindCount, const char** argv);

/// The trace's line for a call leaving with its result.
void traceLeaving(const char* package, Namespace* ns, const char* fnName, const char* result);

/// $Con::File and $Con::Root set to the block's, where the code running moves to it from
/// `previous` (of another file).
void publishRunningFile(CodeBlock* block, CodeBlock* previous);
