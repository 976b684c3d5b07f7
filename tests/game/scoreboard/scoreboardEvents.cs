// The scoreboard and the end-of-match dialog on a scripted match: what the strip shows
// after each step, and where the dialog's buttons lead. The table screen's functions
// and the canvas are stand-ins that say when they are called.
exec("ui/profiles.cs");
exec("pool/pool.cs");
exec("pool/scoreboard.cs");
exec("pool/matchDialog.gui");
exec("pool/matchDialog.cs");

new ScriptObject(Canvas);
new ScriptObject(MainMenu);
function Canvas::pushDialog(%this, %dialog) { say("canvas: push " @ %dialog.getName()); %dialog.pushed = true; }
function Canvas::popDialog(%this, %dialog) { say("canvas: pop " @ %dialog.getName()); %dialog.pushed = false; }
// Awake while pushed, as on a canvas.
function LeaveDialog::isAwake(%this) { return %this.pushed; }
function Canvas::setContent(%this, %content) { say("canvas: content " @ %content.getName()); }
function stopPoolGame() { say("stopPoolGame"); }
function restartPoolGame() { say("restartPoolGame"); }

// The lines the test compares.
function say(%line)
{
   echo("> " @ %line);
}

function show(%step)
{
   say("-- " @ %step);
   for (%i = 0; %i < 2; %i++)
   {
      %balls = "";
      for (%k = 0; %k < 7; %k++)
         if (Scoreboard.ball[%i, %k].getVisible())
            %balls = %balls SPC Scoreboard.ball[%i, %k].getFrame();
      say("player " @ %i @ ": " @ Scoreboard.name[%i].getText()
           @ (Scoreboard.turnMarker[%i].getVisible() ? " (to play)" : "")
           @ ", " @ Scoreboard.group[%i].getText() @ ", balls" @ (%balls $= "" ? " none" : %balls));
   }
   say(Scoreboard.frameLine.getText() @ ", " @ Scoreboard.raceLine.getText() @ ", note: "
        @ (Scoreboard.note.getVisible() ? Scoreboard.note.getText() : "none"));
}

// A match of the first to two frames: in the first, player 1 takes the stripes and pots
// two of them, then player 0 scratches.
Match.playerName[0] = "Ann";
Match.playerName[1] = "Bob";
Match.race = 2;
Match.wins[0] = 0;
Match.wins[1] = 0;
Match.frameNumber = 1;
Match.announce("matchStart");
say("escape keys on: " @ ActiveActionMapSet.isMember(TableKeys));
Frame.shooter = 1;
Frame.run = 0;
Match.announce("frameStart");
Match.announce("turnStart");
show("frame start");
Frame.group0 = "solid";
Frame.group1 = "stripe";
Tray.addBall(Ball12);
Tray.addBall(Ball9);
Tray.addBall(Ball3);
Frame.foulMask = 0;
Match.announce("shotEnd");
show("groups taken");
Frame.shooter = 0;
Frame.foulMask = $Referee::scratch | $Referee::noCushion;
Match.announce("shotEnd");
Match.announce("turnStart");
show("a foul");
// The foul note goes with the next clean shot.
Frame.shooter = 1;
Frame.foulMask = 0;
Match.announce("shotEnd");
show("a clean shot");
// Escape asks; Escape again, or "Play on", plays on.
askLeaveTable();
askLeaveTable();
askLeaveTable();
eval(LeaveDialogStay.command);
// Ann pots the 8 early: Bob wins the frame; the next one starts with the table open and
// the balls racked, the result still up.
Frame.shooter = 0;
Frame.result = "lost";
Frame.winner = 1;
Match.wins[1] = 1;
Match.announce("shotEnd");
Match.announce("frameEnd");
Match.frameNumber = 2;
Frame.group0 = "";
Frame.group1 = "";
PoolTable.rack();
Match.announce("frameStart");
show("next frame");
Frame.result = "";
Match.announce("shotEnd");
show("its break");
// Bob pots the 8 after his group; the one before fouled on it.
Frame.result = "lost";
Frame.foulMask = $Referee::scratch;
Match.announce("frameEnd");
say(Scoreboard.note.getText());
Frame.shooter = 1;
Frame.result = "won";
Frame.foulMask = 0;
Match.announce("frameEnd");
say(Scoreboard.note.getText());
Match.wins[1] = 2;
Match.winner = 1;
// The dialog's text reaches script through the control's variable.
MatchDialogResult.variable = "$dialogResult";
MatchDialogReason.variable = "$dialogReason";
Match.over = true;
Match.announce("matchEnd");
show("match over");
say("dialog: " @ $dialogResult @ "; " @ $dialogReason);
eval(MatchDialogRematch.command);
eval(MatchDialogMenu.command);
// Over the ended match, Escape leaves without asking.
askLeaveTable();
say("escape keys on: " @ ActiveActionMapSet.isMember(TableKeys));
quit();
