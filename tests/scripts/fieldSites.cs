// One field access site meeting many objects in turn: each object's own field is
// reached as it is now (deleted, added again, its object deleted and another made);
// a set named in a loop is the object of that name now.
function walk(%set)
{
   %text = "";
   for (%i = 0; %i < %set.getCount(); %i++)
   {
      %member = %set.getObject(%i);
      %member.v += 1;
      %text = %text @ %member.v @ " ";
   }
   return %text;
}

function fill()
{
   new SimSet(Walked);
   for (%i = 0; %i < 3; %i++)
      Walked.add(new ScriptObject() { v = %i * 10; });
   // Other fields before it, a member without it, a member of another class.
   Walked.add(new ScriptObject() { a = 1; b = 2; c = 3; v = 100; });
   Walked.add(new ScriptObject());
   Walked.add(new SimObject() { v = 7; });
}

fill();
echo(walk(Walked));
Walked.getObject(1).v = "";
echo(walk(Walked));
Walked.getObject(1).v = 0.5;
echo(walk(Walked));
Walked.getObject(0).delete();
Walked.add(new ScriptObject() { v = 40; });
echo(walk(Walked));
echo(Walked.getObject(3).a SPC Walked.getObject(3).b SPC Walked.getObject(3).c);

// An index read as a number, whatever made it.
echo((Walked.getObject(3.7) == Walked.getObject("3")) SPC (Walked.getObject(" 2") == Walked.getObject(2)));

function countWalked(%times)
{
   %text = "";
   for (%i = 0; %i < %times; %i++)
      %text = %text @ Walked.getCount() @ " ";
   return %text;
}
echo(countWalked(2));
Walked.setName("Renamed");
echo(countWalked(1) @ "|");
new SimSet(Walked);
Walked.add(Renamed.getObject(0));
echo(countWalked(2) @ Renamed.getCount());

// A field of an object named in the code: the object of that name now, also for a name
// too long to be remembered.
function labels()
{
   return Labeled.label SPC ALabeledObjectWhoseNameIsRatherLong.label;
}
new ScriptObject(Labeled) { label = "first"; };
new ScriptObject(ALabeledObjectWhoseNameIsRatherLong) { label = "long"; };
echo(labels());
Labeled.delete();
ALabeledObjectWhoseNameIsRatherLong.setName("");
echo(labels() @ "|");
new ScriptObject(Labeled) { label = "second"; };
new ScriptObject(ALabeledObjectWhoseNameIsRatherLong) { label = "longer"; };
echo(labels());

// One site over objects of several classes: a registered field of one class hides the
// dynamic field of that name objects of another class hold, also for an object made
// where a deleted one was; a field set as text reads as the number it starts with, and
// one set as a number reads as its text.
function tally(%set)
{
   %text = "";
   for (%i = 0; %i < %set.getCount(); %i++)
   {
      %member = %set.getObject(%i);
      %member.seen = %member.seen + 1;
      %text = %text @ %member.class @ ":" @ %member.seen @ " ";
   }
   return %text;
}
new SimSet(Mixed);
Mixed.add(new SimObject() { class = "plainA"; });
Mixed.add(new ScriptObject() { class = "Scripted"; });
Mixed.add(new SimObject() { class = "plainB"; });
echo(tally(Mixed));
Mixed.getObject(0).delete();
Mixed.add(new ScriptObject() { class = "Made"; });
Mixed.add(new SimObject() { class = "plainC"; });
Mixed.getObject(1).seen = "7 apples";
echo(tally(Mixed));
Mixed.getObject(0).seen = 2.5;
echo(tally(Mixed) @ "|" @ Mixed.getObject(0).seen);
// One call site naming objects by texts it is given: each text names its own object,
// whether one text begins another, differs in letter case, or is longer than a name
// can be remembered.
function setNamed(%name)
{
   return %name;
}
function countsAtOneSite(%names)
{
   %text = "";
   for (%i = 0; %i < getWordCount(%names); %i++)
      %text = %text @ setNamed(getWord(%names, %i)).getCount() @ " ";
   return %text;
}
function makeSets(%sizes)
{
   for (%s = 0; %s < getWordCount(%sizes); %s += 2)
   {
      %set = new SimSet(getWord(%sizes, %s));
      for (%m = 0; %m < getWord(%sizes, %s + 1); %m++)
         %set.add(new ScriptObject());
   }
}
makeSets("Pre 1 Prefix 2 ThirtyTwoLettersNameTheSetHere32 3 ThirtyTwoLettersNameTheSetHere32x 4");
echo(countsAtOneSite("Pre Prefix Pre ThirtyTwoLettersNameTheSetHere32 ThirtyTwoLettersNameTheSetHere32x " @
                     "ThirtyTwoLettersNameTheSetHere32 PREFIX Prefix"));
