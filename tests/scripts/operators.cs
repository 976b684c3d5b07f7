// Operators and the conversions between text and numbers.
$a = 5;
$b = $a @ "x";
echo($b);
echo(7 / 2, " ", 7 % 3, " ", 7 % -1, " ", 5 % 0);
echo(-8 >> 1, " ", 1 << 33, " ", 6 & 3, " ", 6 | 3, " ", 6 ^ 3, " ", ~0);
echo(1 / 0, " ", -1 / 0, " ", 0.1 + 0.2);
// Text read as a number: decimal forms only, integers saturate.
$t1 = "12abc"; $t2 = "0x10"; $t3 = "nan"; $t4 = "1e3"; $t5 = "99999999999"; $t6 = "inf";
echo(-2.7 | 0, " ", $t1 + 1, " ", $t2 + 0, " ", $t3 + 1, " ", $t4 * 2, " ", $t6 * 1);
echo(2147483647 + 1, " ", $t5 | 0, " ", -$t5 | 0);
echo(1e20, " ", 1.5e-7, " ", 100000 * 10, " ", 3.0);
echo("a" SPC "b" TAB "c" @ "d");
echo("ABC" $= "abc", " ", "a" !$= "b", " ", 3 == 3.0, " ", 2 < 10, " ", "2" < "10");
echo(!0, " ", !"", " ", !"abc", " ", -"3", " ", 5 - -2);
echo(true && false, " ", true || false, " ", 1 ? "yes" : "no");
$x = 10;
$x += 5;
$x *= 2;
$x -= 1;
$x /= 2;
$x %= 4;
$x++;
echo($x);
$s[1, 2] = "multi";
echo($s1_2, " ", $s[1, 2]);
$g = 1;
$g[3] = "three";
echo($g3);
// Text equality with a constant from each kind of left side, inside joins and arguments.
function equalities(%s, %n)
{
   %k = 3 * 4;
   %obj = new ScriptObject() { f = "Fire"; };
   $eqWord = "RELOAD";
   %r = (%s $= "fire") @ (%s $= "FIRE ") @ (%s !$= "walk") @ (%n $= "12") @ (%n $= "12.0") @ (%k $= "12") @ (%none $= "");
   %r = %r SPC ($eqWord $= "reload") @ (%obj.f $= "fire") @ (getSubStr(%s, 0, 2) $= "Fi") @ ("" $= "");
   %r = %r SPC "<" @ (%s $= "fire") @ ">" SPC strlen(%s $= "fire") SPC (%s $= "fire" ? "yes" : "no");
   %obj.delete();
   return %r;
}
echo(equalities("Fire", 12));
// A conditional keeps whichever value it takes as that value is, whatever the other's kind.
function pick(%flag, %x)
{
   %y = %flag ? 0 : %x;
   %z = %flag ? 1 : 2.5;
   %w = %flag ? 7 : "seven";
   return %y SPC %z SPC %w;
}
echo(pick(false, 2.75), " / ", pick(true, 2.75));
