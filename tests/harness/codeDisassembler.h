#pragma once
// Text form of a code block's byte code, for tests that check what the compiler emits.
#include "console/script/codeBlock.h"

#include <string>

namespace morvel::test
{
/// Instructions separated by "; ", each its name followed by its operands: targets as
/// @position, names in lower case ("-" for none), strings quoted from the table the
/// code runs with, floats as %g, other values as numbers.
std::string disassemble(const CodeBlock& block);
}
