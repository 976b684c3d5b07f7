// The end of a match and leaving the table. At the end of a match MatchDialog says who
// won and offers a rematch or the menu; Escape asks whether to leave the table while a
// match is on (LeaveDialog; Escape again plays on) and leaves at once once it is over
// (TableKeys is pushed when a match starts and popped when the table is left).
// Runs after matchDialog.gui and pool.cs.

new ActionMap(TableKeys);
TableKeys.bindCmd(keyboard, "escape", "askLeaveTable();", "");

function askLeaveTable()
{
   if (Match.over)
      leaveTable();
   else if (LeaveDialog.isAwake())
      LeaveDialog.close();
   else
   {
      LeaveDialogFade.setBlendColour("0 0 0 120");
      Canvas.pushDialog(LeaveDialog);
      echo("dialog: leave the match?");
   }
}

function LeaveDialog::close(%this)
{
   if (%this.isAwake())
      Canvas.popDialog(%this);
}

function leaveTable()
{
   TableKeys.pop();
   LeaveDialog.close();
   MatchDialog.close();
   stopPoolGame();
   Canvas.setContent(MainMenu);
}

function MatchDialog::onMatchEvent(%this, %event)
{
   if (%event $= "matchStart")
   {
      %this.close();
      LeaveDialog.close();
      // Popped first so that a rematch does not push the keys twice.
      TableKeys.pop();
      TableKeys.push();
   }
   else if (%event $= "matchEnd")
   {
      LeaveDialog.close();
      %this.open();
   }
}

function MatchDialog::open(%this)
{
   if (Match.winner $= "")
   {
      MatchDialogResult.setText("No winner");
      MatchDialogReason.setText("");
   }
   else
   {
      MatchDialogResult.setText(Match.playerName[Match.winner] @ " wins " @
                                Match.wins[Match.winner] @ "-" @ Match.wins[1 - Match.winner]);
      MatchDialogReason.setText(frameResultText());
   }
   MatchDialogFade.setBlendColour("0 0 0 120");
   Canvas.pushDialog(%this);
   echo("dialog: match over");
}

function MatchDialog::close(%this)
{
   if (%this.isAwake())
      Canvas.popDialog(%this);
}

function MatchDialog::rematch(%this)
{
   %this.close();
   restartPoolGame();
}

function MatchDialog::menu(%this)
{
   leaveTable();
}

Match.addListener(MatchDialog);
