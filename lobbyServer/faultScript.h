#pragma once
// The fault script: lines on the server's standard input, each a command that makes the
// server misbehave on purpose, so clients can be tested against every framing case.
//
//   send SERVICE TEXT...      the texts, each with its NUL, in one write (several per segment)
//   raw SERVICE BYTES         the bytes exactly as given, no NUL added
//   split SERVICE N TEXT      the text and its NUL in pieces of N bytes, one segment each
//   big SERVICE N             one text of N bytes (the user message "big" with one argument)
//   refuse SERVICE            close the listener: its port refuses connects
//   closeAfterAccept SERVICE  close every connection as soon as it is accepted
//   close SERVICE             close every connection now (over ENet: drop the peers)
//   pause SERVICE / resume SERVICE   stop / resume reading from the connections
//   echo SERVICE on|off       send every received text back to its sender (instead of
//                             answering it)
//
// "send" makes the server say anything at any moment: "send lobby $quit", "send game
// $lper:hi", "send lobby $stat:a,1,b" (an odd pair), "send lobby $refr:0", "send game $turn"
// (no arguments), "send lobbyChat $chat:%zz,x" (a bad escape).
//
// SERVICE is one of lobby, lobbyChat, game, gameChat, gameUdp. Words are separated by
// spaces; in TEXT and BYTES "\s" is a space, "\0" a NUL, "\\" a backslash and "\xHH" any
// byte. Each command is answered "ok", or "error: " and the reason.
#include <string>
#include <string_view>
#include <vector>

struct FaultCommand
{
   std::string verb;
   std::string service;
   std::vector<std::string> words; ///< the rest, escapes decoded
};

/// Splits one script line into a command; false (with the reason) when it is malformed.
bool parseFaultCommand(std::string_view line, FaultCommand& command, std::string& error);
/// Decodes the escapes of a script word; false on a malformed escape.
bool unescapeFaultWord(std::string_view word, std::string& bytes);
