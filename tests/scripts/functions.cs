// Functions, recursion, parameters and results.
function fib(%n)
{
   if (%n < 2)
      return %n;
   return fib(%n - 1) + fib(%n - 2);
}
echo("fib(15) = " @ fib(15));

function lastValue()
{
   %x = "abc";
}
echo(lastValue());

function params(%a, %b, %c)
{
   return "[" @ %a @ "][" @ %b @ "][" @ %c @ "]";
}
echo(params(1));
echo(params(1, 2, 3, 4, 5));

function setGlobal($glob, %local)
{
   return $glob @ %local;
}
echo(setGlobal("G", "L") SPC $glob);

function many(%a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13, %a14, %a15, %a16, %a17, %a18, %a19, %a20, %a21)
{
   return %a1 @ "-" @ %a20 @ "-" @ %a21;
}
echo(many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25));

function concat3(%a, %b, %c) { return %a @ %b @ %c; }
echo(concat3("x", concat3(1, 2, 3), "y"));

// Locals vanish with their call; globals stay.
function counter() { $calls++; %tmp = 5; }
counter();
counter();
echo($calls SPC %tmp);

// A redefinition replaces the function.
function twice(%v) { return %v * 2; }
echo(twice(4));
function twice(%v) { return %v * 3; }
echo(twice(4));

function deep(%n) { if (%n <= 0) return 0; return 1 + deep(%n - 1); }
echo(deep(200));

// Constant texts and names handed to engine functions again and again from one site.
function constantArguments()
{
   %out = "";
   for (%i = 0; %i < 3; %i++)
      %out = %out @ strlen("seven 7") @ getSubStr("abcdef", %i, 2) @ strlen(MoverName) @ ",";
   return %out;
}
echo(constantArguments());
echo(constantArguments());

// Constant numbers handed on as arguments read as their texts, whatever reads them.
function showArgument(%a) { return %a @ "|" @ (%a + 1) @ "|" @ strlen(%a); }
function constantNumbers()
{
   %out = "";
   for (%i = 0; %i < 2; %i++)
      %out = %out @ mPow(2, 3) SPC strlen(12345) SPC strlen("-5") SPC strlen("007") SPC strlen(1000000) SPC
             getSubStr("abcdef", 1, 3) SPC showArgument(7) SPC showArgument("-0") SPC showArgument("+4") SPC
             showArgument(999999) @ ";";
   return %out;
}
echo(constantNumbers());

// Whole numbers held by locals and array elements are passed as numbers: script functions,
// script methods and engine functions read the same texts and values.
function wholeArgs(%a, %b, %c) { return %a @ "," @ %b @ "," @ %c @ "=" @ (%a + %b + %c); }
function ArgHolder::describe(%this, %k) { return %this.getName() @ ":" @ %k @ ":" @ strlen(%k); }
function passWholes()
{
   %big = 2000000000 | 0;
   %small = 7 | 0;
   %zero = 0;
   for (%i = -3; %i < -2; %i++)
      %negative = %i;
   echo(wholeArgs(%big, %small, %negative) SPC wholeArgs(%zero, %small, %small));
   echo(strlen(%big) SPC getSubStr("abcdefghij", %small, %small) SPC mAbs(%negative));
   $wholeElement[0] = %big;
   $wholeElement[1] = %negative;
   echo(wholeArgs($wholeElement[0], $wholeElement[1], $wholeElement[1]) SPC strlen($wholeElement[1]));
   %holder = new ScriptObject(WholeArgHolder) { class = "ArgHolder"; };
   %id = %holder.getId() | 0;
   echo(%id.describe(%big) SPC %id.describe(%negative) SPC (%id.getName() $= "WholeArgHolder"));
   %holder.delete();
}
passWholes();
