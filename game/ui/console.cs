// The console dialog's behaviour: lines typed into it run as script, and the ~ key
// shows and hides it from anywhere.

$Con::logBufferEnabled = true;

function ConsoleEntry::eval()
{
   %text = ConsoleEntry.getValue();
   ConsoleEntry.setValue("");
   if (%text $= "")
      return;
   echo("==>" @ %text);
   eval(%text);
}

function showConsole()
{
   if (!ConsoleDlg.isAwake())
      Canvas.pushDialog(ConsoleDlg, 99);
   ConsoleEntry.makeFirstResponder(true);
}

function hideConsole()
{
   if (ConsoleDlg.isAwake())
      Canvas.popDialog(ConsoleDlg);
}

function toggleConsole(%make)
{
   if (!%make)
      return;
   if (ConsoleDlg.isAwake())
      hideConsole();
   else
      showConsole();
}

GlobalActionMap.bind(keyboard, "tilde", toggleConsole);
