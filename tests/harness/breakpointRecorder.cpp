#include "harness/breakpointRecorder.h"

#include "console/console.h"
#include "console/core/consoleServices.h"
#include "console/script/codeBlock.h"
#include "core/stringTable.h"

#include <cstdlib>

namespace morvel::test
{
namespace
{
// The console's commands and hooks are plain functions: they reach the living recorder here.
std::vector<U32>* gHits = nullptr;
const char* gFileName = nullptr;

void recordHit(CodeBlock*, U32 line)
{
   gHits->push_back(line);
}

/// The lines a command names, for the recorder's code block (none while it is not loaded).
template <class Change>
void forEachLine(S32 argc, const char** argv, Change change)
{
   if (CodeBlock* block = CodeBlock::find(StringTable->insert(gFileName)))
      for (S32 i = 1; i < argc; i++)
         change(block, U32(std::atoi(argv[i])));
}

void setBreakpoints(SimObject*, S32 argc, const char** argv)
{
   forEachLine(argc, argv, [](CodeBlock* block, U32 line) { block->setBreakpoint(line); });
}

void clearBreakpoints(SimObject*, S32 argc, const char** argv)
{
   forEachLine(argc, argv, [](CodeBlock* block, U32 line) { block->clearBreakpoint(line); });
}
}

BreakpointRecorder::BreakpointRecorder(const char* fileName) : mFileName(fileName)
{
   gHits = &mHitLines;
   gFileName = mFileName;
   Con::addCommand(nullptr, "setBreakpointOnLine", setBreakpoints, "(line...)", 2, 0);
   Con::addCommand(nullptr, "clearBreakpointOnLine", clearBreakpoints, "(line...)", 2, 0);
   ConsoleServices::hooks().debuggerBreakpointHit = recordHit;
}

BreakpointRecorder::~BreakpointRecorder()
{
   ConsoleServices::hooks().debuggerBreakpointHit = nullptr;
   gHits = nullptr;
   gFileName = nullptr;
}
}
