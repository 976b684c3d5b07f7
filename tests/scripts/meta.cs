// exec, compile, eval, call and export.
$Pref::ignorePBCs = false;
echo(exec("./helperLib.cs") SPC helperValue() SPC $helperLoaded);
echo(exec("./missingFile.cs"));
echo(compile("./helperLib.cs") SPC isFile("./helperLib.cs.pbc"));
echo(exec("./helperLib.cs") SPC $helperLoaded);

echo(eval("return 6 * 7;"));
eval("function madeByEval(%x) { return \"eval \" @ %x; }");
echo(madeByEval(1));
echo(call("madeByEval", 2));

$Export::b = "two\tparts";
$Export::a = 1;
$Export::c = 2.5;
export("$Export::*");
deleteVariables("$Export*a");
echo("[" @ $Export::a @ "][" @ $Export::b @ "]");

