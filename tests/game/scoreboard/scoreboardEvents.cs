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
function Canvas::pushDialog(%this, %dialog) { say("canvas: push " @ %dialog.getName()); }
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
// Bob wins the frame; the next one starts with the table open and the balls racked.
Match.wins[1] = 1;
Match.announce("frameEnd");
Match.frameNumber = 2;
Frame.group0 = "";
Frame.group1 = "";
PoolTable.rack();
Match.announce("frameStart");
show("next frame");
Match.wins[1] = 2;
Match.winner = 1;
// The dialog's text reaches script through the control's variable.
MatchDialogResult.variable = "$dialogResult";
Match.announce("matchEnd");
show("match over");
say("dialog: " @ $dialogResult);
eval(MatchDialogRematch.command);
eval(MatchDialogMenu.command);
say("escape keys on: " @ ActiveActionMapSet.isMember(TableKeys));
quit();
