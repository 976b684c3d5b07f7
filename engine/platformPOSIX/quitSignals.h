#pragma once
// SIGINT and SIGTERM end the program through its normal quit path: the main loop is asked
// to end and running scripts stop at their next loop pass or call, so onExit runs and
// the log and the terminal are put in order. A second signal before the end ends the
// process at once (the terminal restored), for a program stuck outside any script.
namespace Platform
{
/// Takes both signals, unless the process was started with them ignored (nohup, a
/// shell's background job), which it keeps.
void installQuitSignals();
/// Gives both back as they were.
void removeQuitSignals();
} // namespace Platform
