// Namespaced functions, methods on objects and Parent:: calls.
function Base::who(%this) { return "Base"; }
function Derived::who(%this) { return "Derived>" @ Base::who(%this); }
echo(Derived::who(0));

// Methods of the class namespaces; the first parameter gets the object text as written.
function SimObject::describe(%this) { return "object " @ %this @ " named " @ %this.getName(); }
function SimObject::who(%this) { return "SimObject"; }
function SimSet::who(%this) { return "SimSet>" @ Parent::who(%this); }
function SimGroup::who(%this) { return "SimGroup>" @ Parent::who(%this); }

new SimObject(Leaf);
new SimSet(Bag);
new SimGroup(Box);
echo(Leaf.who() SPC Bag.who() SPC Box.who());
echo(Leaf.describe());
$leafId = Leaf.getId();
echo($leafId.describe() $= ("object " @ $leafId @ " named Leaf"));
echo(SimSet::who(Bag));

// A method defined later is found by objects made earlier.
function SimSet::late(%this) { return "late " @ %this.getCount(); }
echo(Bag.late() SPC Box.late());

// A class chain comes and goes with its only object; one call site meets every state.
function ScriptObject::kind(%this) { return "plain"; }
function Winged::kind(%this) { return "winged"; }
function askBird(%superClass)
{
   %bird = new ScriptObject() { class = "Bird"; superClass = %superClass; };
   %kind = %bird.kind();
   %bird.delete();
   return %kind;
}
echo(askBird("") SPC askBird("") SPC askBird("Winged") SPC askBird("Winged") SPC askBird(""));
function Bird::kind(%this) { return "bird"; }
echo(askBird("") SPC askBird("Winged") SPC askBird(""));
