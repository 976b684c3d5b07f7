#pragma once
// Structural check of code that came from outside (a compiled-script file) before it
// may run: see the guarantees listed in codeBlock.h.
#include "console/script/codeBlock.h"

/// Checks the block's code, line pairs and table sizes. `patched` has one flag per code
/// word: whether an identifier patch will fill that word. Returns null when the code is
/// sound, else a short description of the first fault.
const char* verifyCompiledCode(const CodeBlock& block, const U8* patched);
