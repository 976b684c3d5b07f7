// Objects with fields, new with a parent, groups and datablocks.
$o = new SimObject(Crate)
{
   weight = 12;
   label = "box";
   tags[0] = "heavy";
   tags[1] = "wood";
};
echo($o == Crate.getId(), " ", Crate.weight, " ", Crate.label, " ", Crate.tags[0], Crate.tags1);
Crate.weight = Crate.weight + 3;
Crate.color = "red";
echo(Crate.weight SPC Crate.color SPC $o.color SPC Crate.missing @ "|");

new SimObject(Copy : Crate)
{
   label = "copy";
};
echo(Copy.weight SPC Copy.label SPC Crate.label);

new SimGroup(Shelf)
{
   new SimObject(Jar) { contents = "jam"; };
   new SimObject() { contents = "honey"; };
};
echo(Shelf.getCount() SPC (Jar.getGroup() == Shelf.getId()) SPC Shelf.getObject(1).contents);

$instantGroup = Shelf;
new SimObject(Placed);
$instantGroup = "";
echo(Shelf.getCount() SPC (Placed.getGroup() == Shelf.getId()));

datablock SimDataBlock(Speed) { value = 1; };
$first = Speed.getId();
datablock SimDataBlock(Speed) { value = 2; };
echo(($first == Speed.getId()) SPC Speed.value);
datablock SimGroup(Speed) { value = 3; };
echo(Speed.getClassName());

$bad = new NoSuchClass(Nothing);
echo("bad=" @ $bad SPC isObject(Nothing));

echo(isObject(Crate) SPC isObject(NoSuchThing));
Crate.delete();
echo(isObject(Crate));
echo(NoSuchThing.weight @ "|");
NoSuchThing.weight = 5;

// A loop naming a set by a constant while the set is renamed, deleted and made again.
function SimSet::label(%this) { return %this @ ":" @ %this.getCount(); }
$loopStep[0] = "";
$loopStep[1] = "LoopSet.setName(LoopRenamed);";
$loopStep[2] = "new SimSet(LoopSet); LoopSet.add(new SimObject());";
$loopStep[3] = "LoopSet.delete();";
$loopStep[4] = "LoopRenamed.setName(LoopSet);";
function walkLoopSet()
{
   for (%i = 0; %i < 5; %i++)
   {
      eval($loopStep[%i]);
      echo(%i SPC LoopSet.getCount() SPC LoopSet.label() SPC LoopSet.getName());
   }
}
new SimSet(LoopSet);
walkLoopSet();
