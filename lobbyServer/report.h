#pragma once
// The server's own lines on its standard output: the ports, what its peers do and the
// fault script's answers. Lines carry sizes and names only, never a text's contents (a
// log-on text holds the user's token).
#include <cstdarg>

/// Prints one line (printf format, the newline added) and flushes it.
[[gnu::format(printf, 1, 2)]] void report(const char* format, ...);
