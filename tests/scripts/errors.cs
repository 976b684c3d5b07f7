// The errors a script author meets; none stops the run.
function usesMissing()
{
   %x = notDefinedAnywhere(1);
   return "[" @ %x @ "]";
}
echo(usesMissing());

function badCount()
{
   return getWord("only one");
}
echo("[" @ badCount() @ "]");

function onMissingObject()
{
   return NoSuchObject.doThing();
}
echo("[" @ onMissingObject() @ "]");

new SimObject(Plain);
function unknownMethod()
{
   return Plain.notAMethod();
}
echo("[" @ unknownMethod() @ "]");

function voidResult()
{
   %v = echo("printed");
   return %v;
}
echo("[" @ voidResult() @ "]");

function runaway(%n) { return runaway(%n + 1); }
// A runaway recursion ends the evaluation it runs in, and only that one.
echo("[" @ eval("return runaway(0);") @ "]");
echo("still running");
