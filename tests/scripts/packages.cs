// Packages override functions while active; Parent:: reaches the replaced one.
function greet(%who) { return "hello " @ %who; }
function callGreet() { return greet("site"); }

package Loud
{
   function greet(%who) { return strupr(Parent::greet(%who)) @ "!"; }
};

echo(greet("a") SPC isPackage(Loud) SPC isPackage(Quiet));
echo(callGreet());
activatePackage(Loud);
echo(greet("b"));
echo(callGreet());
deactivatePackage(Loud);
echo(greet("c"));
echo(callGreet());

package First { function layered() { return "first"; } };
package Second { function layered() { return "second>" @ Parent::layered(); } };
function layered() { return "base"; }
activatePackage(First);
activatePackage(Second);
echo(layered());
deactivatePackage(First);
echo(layered());
