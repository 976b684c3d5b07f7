// String, word, field and record functions from script.
echo(sprintf("%1 and %2", "a"));
echo(getWord("a b c", 1) SPC getWordCount("a  b") SPC getWords("a b c d", 1, 2));
echo(setWord("a", 2, "x") @ "|" @ removeWord("a b c", 0));
echo(getFieldCount("a" TAB "b") SPC getField("x" TAB "y", 1) SPC setField("a", 1, "z"));
echo(getRecordCount("r1" NL "r2" NL "r3") SPC getRecord("r1" NL "r2", 1));
echo(firstWord("one two three") @ "|" @ restWords("one two three"));
echo(strlen("hello") SPC strstr("hello", "ll") SPC strpos("abcabc", "c", 3));
echo(strupr("mixed") SPC strlwr("MiXeD") SPC strreplace("a-b-c", "-", "+"));
echo(getSubStr("hello", 1, 3) SPC trim("  pad  ") @ "|" @ stripChars("a.b.c", "."));
echo(strcmp("a", "b") SPC stricmp("ABC", "abc") SPC strchr("key=value", "="));
echo(stripTrailingSpaces("name_ _") @ "|");

function tokens(%text)
{
   %out = "";
   while (%text !$= "")
   {
      %text = nextToken(%text, "tok", ",");
      %out = %out @ "[" @ %tok @ "]";
   }
   return %out;
}
echo(tokens("a,b,,c"));

$tagged = 'hello';
echo(getTag($tagged) > 0, " ", detag("plain"));
echo(expandEscape("tab\there" @ "\"q\""));
echo(collapseEscape("a\\nb") $= "a\nb");
