// Tagged strings in the program: a tagged literal and addTaggedString of one text share
// the id; texts are looked up, built and released; bad ids give nothing; and remote
// commands without a connection to go to send nothing and print nothing.
$literal = 'hello there';
$added = addTaggedString("hello there");
echo("same id" SPC (getTag($literal) $= getTag($added)) SPC (getTag($added) > 0));
echo("text [" @ getTaggedString($added) @ "] [" @ getTaggedString(getTag($literal)) @ "]");

$tag = addTaggedString("short lived");
removeTaggedString($tag);
echo("removed [" @ getTaggedString($tag) @ "]");
removeTaggedString($tag);
echo("reused" SPC (getTag(addTaggedString("taken next")) $= getTag($tag)));

echo("bad [" @ getTaggedString(0) @ getTaggedString(-1) @ getTaggedString(1000000000) @ getTaggedString("abc") @ "]");
echo("built [" @ buildTaggedString('a %1 b %3', "x") @ "]");

// The literal's text stays while the network layer holds it.
removeTaggedString($added);
removeTaggedString($literal);
echo("literal [" @ getTaggedString($literal) @ "]");

commandToServer('Hello', 1);
commandToClient(RootGroup, 'Hello');
commandToClient(12345, 'Hello');
echo("done");
quit();
