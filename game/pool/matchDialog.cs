// The end of a match and leaving the table. At the end of a match MatchDialog says who
// won and offers a rematch or the menu (online: the lobby); Escape asks whether to leave the table while a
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

// Back to the menu, or from a table online to the lobby.
function leaveTable()
{
   %online = OnlineMatch.active;
   closeTable();
   if (%online)
      showLobby();
   else
      Canvas.setContent(MainMenu);
}

// The match stops and its dialogs and keys go; the screen stays until another is shown.
function closeTable()
{
   TableKeys.pop();
   LeaveDialog.close();
   MatchDialog.close();
   stopPoolGame();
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
      // A match online may end by a departure, a resignation or a draw.
      %reason = OnlineMatch.active ? OnlineMatch.endReason : "";
      MatchDialogResult.setText(%reason $= "" ? "No winner" : %reason);
      MatchDialogReason.setText("");
   }
   else
   {
      MatchDialogResult.setText(Match.playerName[Match.winner] @ " wins " @
                                Match.wins[Match.winner] @ "-" @ Match.wins[1 - Match.winner]);
      MatchDialogReason.setText(frameResultText());
   }
   // A rematch online needs a new table, which the lobby makes.
   MatchDialogRematch.setVisible(!OnlineMatch.active);
   MatchDialogMenu.setText(OnlineMatch.active ? "Lobby" : "Menu");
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
