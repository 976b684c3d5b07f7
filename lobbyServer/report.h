#pragma once
// The server's own lines on its standard output: the ports, what its peers do and the
// fault script's answers. Lines carry sizes and names only, never a text's contents (a
// log-on text holds the user's token). They are buffered: the server's loop flushes them
// before it waits, so a busy server does not pay a write per line.
#include <cstdarg>
#include <cstdio>

/// Prints one line (printf format, the newline added).
[[gnu::format(printf, 1, 2)]] void report(const char* format, ...);
/// Writes out the lines printed so far.
void flushReports();
/// Where the lines go: standard output unless set; null silences them (fuzzing).
void setReportOutput(std::FILE* output);
