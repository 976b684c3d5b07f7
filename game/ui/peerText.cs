// What another player typed, as this window shows it: never run, never markup. Names and
// chat lines pass the markup cleaner, which gives back 63 bytes at most.

// A peer's name: no markup or control characters, 63 bytes at most.
function peerName(%name)
{
   return StripMLControlChars(%name);
}

// A peer's line: no markup or control characters, at most %bytes bytes (more than 123).
// It is cleaned in pieces of 60 bytes, which the cleaner never cuts; only the last piece
// is cut, by the cleaner, which never splits a character.
function peerLine(%text, %bytes)
{
   %shown = "";
   %length = strlen(%text);
   for (%at = 0; %at < %length && strlen(%shown) + 60 + 63 <= %bytes; %at += 60)
      %shown = %shown @ StripMLControlChars(getSubStr(%text, %at, 60));
   if (%at < %length)
      %shown = %shown @ StripMLControlChars(getSubStr(%text, %at, %length - %at));
   return %shown;
}
