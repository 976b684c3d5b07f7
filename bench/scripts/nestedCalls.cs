// Method calls whose arguments are calls.
function Calculator::combine(%this, %a, %b)
{
   return (%a + %b) % 10007;
}

function square(%x)
{
   return %x * %x % 10007;
}

function twice(%x)
{
   return %x + %x;
}

function run()
{
   %calculator = new ScriptObject() { class = "Calculator"; };
   %acc = 1;
   for (%i = 0; %i < 50000; %i++)
      %acc = %calculator.combine(square(%acc + %i % 1000), twice(%i % 100));
   %calculator.delete();
   return %acc;
}
