// One call site reaching three classes that share a superclass.
function Shape::sides(%this)
{
   return %this.corners;
}

function Square::area(%this)
{
   return %this.size * %this.size;
}

function Triangle::area(%this)
{
   return %this.size * %this.size / 2;
}

function Hexagon::area(%this)
{
   return %this.size * %this.size * 3;
}

function run()
{
   %square = new ScriptObject() { class = "Square"; superClass = "Shape"; size = 4; corners = 4; };
   %triangle = new ScriptObject() { class = "Triangle"; superClass = "Shape"; size = 6; corners = 3; };
   %hexagon = new ScriptObject() { class = "Hexagon"; superClass = "Shape"; size = 2; corners = 6; };
   %total = 0;
   for (%i = 0; %i < 60000; %i++)
   {
      %kind = %i % 3;
      %shape = %kind == 0 ? %square : (%kind == 1 ? %triangle : %hexagon);
      %total = (%total + %shape.area() + %shape.sides()) % 1000003;
   }
   %square.delete();
   %triangle.delete();
   %hexagon.delete();
   return %total;
}
