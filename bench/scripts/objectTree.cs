// Trees of script objects: built, summed through a method, and deleted again.
function TreeNode::total(%this)
{
   %sum = %this.value;
   for (%i = 0; %i < %this.childCount; %i++)
      %sum += %this.child[%i].total();
   return %sum;
}

function makeTree(%depth, %value)
{
   %node = new ScriptObject()
   {
      class = "TreeNode";
      value = %value;
      childCount = 0;
   };
   if (%depth > 0)
   {
      for (%i = 0; %i < 3; %i++)
      {
         %node.child[%i] = makeTree(%depth - 1, (%value * 3 + %i) % 1000);
         %node.childCount++;
      }
   }
   return %node;
}

function freeTree(%node)
{
   for (%i = 0; %i < %node.childCount; %i++)
      freeTree(%node.child[%i]);
   %node.delete();
}

function run()
{
   %checksum = 0;
   for (%round = 0; %round < 10; %round++)
   {
      %root = makeTree(6, %round);
      %checksum = (%checksum + %root.total()) % 1000003;
      freeTree(%root);
   }
   return %checksum;
}
