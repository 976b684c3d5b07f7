#pragma once
// Running and compiling script files (the script functions exec and compile).
#include "platform/types.h"

namespace Con
{
/// Compiles script text into a new code block and runs its top-level code with the
/// frame selector; the result text. A file name (interned) names the block.
const char* runScriptText(const char* fileName, const char* text, bool noCalls, S32 setFrame);

/// Runs the whole text of a script file as evaluated text, unless it has a syntax error
/// anywhere: then the error is reported under the file's name, as for exec, nothing runs
/// and the result is false.
bool runWholeScriptText(const char* fileName, const char* text);

/// Runs a script file: from its compiled ".pbc" when that is current, else compiling
/// the source (to a ".pbc" beside it, or in memory when that cannot be written).
/// Journals or replays the script text when asked. False when nothing could run.
bool executeFile(const char* fileName, bool noCalls = false, bool journalScript = false);
/// Compiles a script file to "<name>.pbc" beside it; false when it cannot.
bool compileFile(const char* fileName);
}
