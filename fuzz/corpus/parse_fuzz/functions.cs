function Foo::bar(%this, %n)
{
   for (%i = 0; %i < %n; %i++)
      %s = %s @ 'tag' SPC 2.5;
   return %this.field[%n] $= "x" ? Parent::bar(%this) : -%n;
}
