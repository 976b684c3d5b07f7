// Text files from script: names relative to this script, CR LF line ends, append.
function dumpFile(%name)
{
   %file = new FileObject();
   if (!%file.openForRead(%name))
      echo("cannot read " @ %name);
   while (!%file.isEOF())
      echo("> " @ %file.readLine());
   %file.delete();
}

function writeAndRead()
{
   %file = new FileObject();
   echo(%file.getClassName() SPC %file.openForWrite("./fileObject.out"));
   %file.writeLine("first");
   %file.writeLine("");
   %file.writeLine("third");
   %file.close();
   echo(%file.openForAppend("./fileObject.out"));
   %file.writeLine("appended");
   %file.close();
   %file.delete();
   dumpFile("./fileObject.out");
   dumpFile("./no such file.txt");

   %file = new FileObject();
   echo(%file.openForWrite("../outside.txt") SPC %file.openForWrite("plain.txt"));
   %file.readLine(1);
   %file.delete();
}

writeAndRead();
