#pragma once
// A debugging switch: with it on, code blocks loaded from then on run instruction by
// instruction in the interpreter's loop alone, so that any other way of running them can
// be checked against it. It starts on when the environment variable
// MORVEL_PLAIN_INTERPRETER is set to anything but "" or "0".

namespace Interpreter
{
bool plainLoop();
void setPlainLoop(bool on);
}
