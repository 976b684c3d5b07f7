// A match at a table of the lobby server. This window's seat is HumanPlayer's, the other
// seat's RemotePlayer's, whose aim and shots arrive from the network; a spectator sees
// both seats played from the network and sends nothing. OnlineMatch listens to the match:
// while this window's player aims it sends the aim as it changes; at the strike it sends
// the table (so the other side starts from the same balls) and the shot; when the balls
// rest it sends the table, the shot's statistics and the end of the turn. The server then
// gives the turn to the other seat; when the rules keep the turn with the same player, the
// seat given the turn hands it straight back with a turn of no shot. A replayed shot ends
// when the server gives the next turn (or ends the game): it does so only once the
// replaying side has played the shooter's last packet. Nothing a peer sends is run as
// script: names and chat lines are shown cleaned as plain text.
//
//   online: seat left|right|watch
//   online: turn left|right SECONDS
//   online: chat LINE                (as the chat view shows it)
//   online: ignoring the command TEXT
//   online: a shot arrived out of turn, the table stays as it is
//   match: REASON                    (the match ended by the server, a departure or a draw)
// Runs after tableScreen.gui and match.cs.

// A chat line is cut after this many bytes; the chat view keeps this many lines.
$Online::chatBytes = 240;
$Online::chatLines = 200;
// How often the aim is looked at while this window's player aims, in milliseconds.
$Online::aimTick = 100;

// The other seat. Its shot comes as ruxOnShotUpdate, and ends at the server's next turn.
new ScriptObject(RemotePlayer) { replaysShots = true; };

function RemotePlayer::prepareShot(%this, %frame, %ballInHand)
{
   return -1;
}

new ScriptObject(OnlineMatch) { active = false; };
new SimSet(OnlineBalls);
new MessageVector(OnlineChatLines);
Match.addListener(OnlineMatch);

function onlineSeatOf(%side)
{
   return %side $= "left" ? 0 : (%side $= "right" ? 1 : -1);
}

// The table of a game the server seated this window at, or lets it watch: the seats are
// known once ruxOnLocalPlayerInfo and ruxOnPlayerJoin came, the match starts with the
// server's first turn.
function playOnline()
{
   stopPoolGame();
   OnlineMatch.begin();
   Canvas.setContent(PoolScreen);
}

function OnlineMatch::begin(%this)
{
   %this.active = true;
   %this.started = false;
   %this.localSeat = -1;
   %this.turnSeat = -1;
   %this.turnPassed = false;
   %this.waitingForTurn = false;
   %this.replaying = false;
   %this.resigned = false;
   %this.endReason = "";
   %this.present = "";
   OnlineBalls.clear();
   for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
      OnlineBalls.add(getWord(PoolTable.balls, %i));
   for (%seat = 0; %seat < 2; %seat++)
   {
      Match.player[%seat] = RemotePlayer;
      Match.playerName[%seat] = "";
   }
   Match.gate = %this;
   OnlineChatLines.clear();
   OnlineChatEntry.setText("");
   %this.showDrawOffers(0, 0);
   OnlinePanel.setVisible(true);
   OnlineResign.setVisible(false);
   OnlineDraw.setVisible(false);
}

// The table is left (or a game offline starts): a match still being played is resigned.
function OnlineMatch::leave(%this)
{
   if (!%this.active)
      return;
   if (%this.started && !Match.over && %this.localSeat >= 0)
      ruxGameResign();
   %this.active = false;
   cancel(%this.aimTick);
   cancel(%this.clockTick);
   Match.gate = "";
   OnlinePanel.setVisible(false);
   Scoreboard.showClock("");
}

// Notes who is at the table; returns whether that changed (the server may tell twice).
// Cleaned names hold no newline, which separates them.
function OnlineMatch::notePresence(%this, %name, %present)
{
   %at = strstr("\n" @ %this.present @ "\n", "\n" @ %name @ "\n");
   if ((%at >= 0) == %present)
      return false;
   if (%present)
      %this.present = %this.present $= "" ? %name : %this.present @ "\n" @ %name;
   else
      %this.present = trim(getSubStr(%this.present, 0, %at) @ getSubStr(%this.present, %at + strlen(%name) + 1, 1000000));
   return true;
}

// A view follows its lines only while it is on the screen.
function OnlineChatView::onWake(%this)
{
   %this.attach(OnlineChatLines);
}

function OnlineMatch::say(%this, %line)
{
   echo("online: chat " @ %line);
   OnlineChatLines.pushBackLine(%line);
   if (OnlineChatLines.getNumLines() > $Online::chatLines)
      OnlineChatLines.popFrontLine();
}

// Match.gate: a turn starts once the server gave it to the shooter. The seat given the turn
// while the rules keep it with the other player hands it back at once. A spectator follows
// the server's turns.
function OnlineMatch::mayStartTurn(%this)
{
   %this.waitingForTurn = true;
   if (%this.turnSeat < 0)
      return false;
   if (%this.localSeat < 0)
      Frame.shooter = %this.turnSeat;
   else if (%this.turnPassed || %this.turnSeat != Frame.shooter)
   {
      if (!%this.turnPassed && %this.turnSeat == %this.localSeat)
      {
         %this.turnPassed = true;
         ruxSendTurn();
      }
      return false;
   }
   %this.waitingForTurn = false;
   return true;
}

function OnlineMatch::isLocalShot(%this)
{
   return %this.localSeat >= 0 && Frame.shooter == %this.localSeat;
}

function OnlineMatch::onMatchEvent(%this, %event)
{
   if (!%this.active)
      return;
   switch$ (%event)
   {
   case "turnStart":
      if (%this.isLocalShot())
      {
         %this.sentAngle = "";
         %this.sentCueBall = CueBall.getPosition();
         %this.sendAim();
      }
   case "shotStart":
      cancel(%this.aimTick);
      if (%this.isLocalShot())
      {
         $cueEnglish = SpinPicker.getEnglishAngle() SPC SpinPicker.getEnglishLength();
         ruxSendBallUpdate(OnlineBalls, true);
         ruxSendShot();
      }
      else
      {
         %this.replaying = true;
         CueBall.setBallEnglish(getWord($cueEnglish, 0), getWord($cueEnglish, 1));
      }
   case "shotEnd":
      if (%this.isLocalShot())
      {
         ruxSendBallUpdate(OnlineBalls, false);
         ruxSendShotStats();
         ruxSendTurn();
         %this.turnPassed = true;
      }
   case "matchEnd":
      cancel(%this.aimTick);
      OnlineResign.setVisible(false);
      OnlineDraw.setVisible(false);
      if (%this.isLocalShot() && Match.winner !$= "" && %this.endReason $= "")
         ruxSendGameOver(Match.playerName[Match.winner]);
   }
}

// While this window's player aims: the cue's angle, and the cue ball in hand, when changed.
function OnlineMatch::sendAim(%this)
{
   if ($cueAngle !$= %this.sentAngle)
   {
      %this.sentAngle = $cueAngle;
      ruxSendAngle();
   }
   if (Match.ballInHand !$= "none" && CueBall.getPosition() !$= %this.sentCueBall)
   {
      %this.sentCueBall = CueBall.getPosition();
      ruxSendBiHMove();
   }
   %this.aimTick = %this.schedule($Online::aimTick, "sendAim");
}

// The other seat's shot may come: its turn started and nothing of it is being replayed.
function OnlineMatch::awaitsRemoteShot(%this)
{
   return %this.active && %this.started && !Match.over && !%this.waitingForTurn && !%this.replaying &&
          !%this.isLocalShot();
}

// The replayed shot's statistics and table have played: it ends as the shooter's ended.
function OnlineMatch::endReplay(%this)
{
   %this.replaying = false;
   endTableShot();
   Match.endShot();
}

// Ends the match for a reason other than the rules: the dialog shows the reason.
function OnlineMatch::finish(%this, %reason)
{
   if (!%this.active || !%this.started || Match.over)
      return;
   %this.endReason = %reason;
   %this.replaying = false;
   Match.stop();
   Match.finish("match: " @ %reason);
}

function OnlineMatch::opponentName(%this)
{
   %name = %this.localSeat >= 0 ? Match.playerName[1 - %this.localSeat] : "";
   return %name $= "" ? "A player" : %name;
}

// The turn time the server gives, counted down on the scoreboard (the server keeps time).
function OnlineMatch::showClock(%this, %seconds)
{
   cancel(%this.clockTick);
   if (Match.over || %this.turnSeat < 0)
   {
      Scoreboard.showClock("");
      return;
   }
   %name = Match.playerName[%this.turnSeat];
   Scoreboard.showClock((%name $= "" ? "Turn" : %name) @ ": " @ mFloor(%seconds) @ " s");
   if (%seconds >= 1)
      %this.clockTick = %this.schedule(1000, "showClock", %seconds - 1);
}

function OnlineMatch::sendChat(%this)
{
   %text = trim(OnlineChatEntry.getText());
   OnlineChatEntry.setText("");
   // The keys aim again.
   OnlineChatEntry.makeFirstResponder(false);
   if (%text !$= "")
      ruxSendGameChat(%text);
}

function OnlineMatch::resign(%this)
{
   if (!%this.started || Match.over || %this.localSeat < 0)
      return;
   %this.resigned = true;
   ruxGameResign();
}

function OnlineMatch::offerDraw(%this)
{
   if (%this.started && !Match.over && %this.localSeat >= 0)
      ruxGameOfferDraw(!%this.drawOffered[%this.localSeat]);
}

function OnlineMatch::showDrawOffers(%this, %left, %right)
{
   %this.drawOffered[0] = %left;
   %this.drawOffered[1] = %right;
   if (%this.localSeat < 0)
      return;
   if (%this.drawOffered[%this.localSeat])
      OnlineDraw.setText("Withdraw");
   else
      OnlineDraw.setText(%this.drawOffered[1 - %this.localSeat] ? "Accept draw" : "Offer draw");
}

// The client's notifications.

function ruxOnGameConnect(%connected)
{
   if (%connected)
      playOnline();
   else
      echo("online: the table could not be joined");
}

function ruxOnLocalPlayerInfo(%side)
{
   if (!OnlineMatch.active)
      return;
   echo("online: seat " @ %side);
   %seat = onlineSeatOf(%side);
   OnlineMatch.localSeat = %seat;
   for (%i = 0; %i < 2; %i++)
      Match.player[%i] = %i == %seat ? HumanPlayer : RemotePlayer;
   OnlineResign.setVisible(%seat >= 0);
   OnlineDraw.setVisible(%seat >= 0);
   OnlineMatch.showDrawOffers(0, 0);
}

function ruxOnPlayerJoin(%side, %name, %avatar, %number)
{
   if (!OnlineMatch.active)
      return;
   %seat = onlineSeatOf(%side);
   %shown = peerName(%name);
   %arrived = OnlineMatch.notePresence(%shown, true);
   if (%seat >= 0)
   {
      Match.playerName[%seat] = %shown;
      if (OnlineMatch.started)
         Scoreboard.name[%seat].setText(%shown);
      if (%arrived)
         OnlineMatch.say(%shown @ " sits down on the " @ %side);
   }
   else if (%arrived)
   {
      OnlineMatch.say(%shown @ " watches");
      // A spectator starts from the table as it stands, which only the shooter may send.
      if (HumanPlayer.aiming && OnlineMatch.turnSeat == OnlineMatch.localSeat && !OnlineMatch.turnPassed)
         ruxSendBallUpdate(OnlineBalls, true);
   }
}

function ruxOnPlayerLeave(%side, %name)
{
   if (!OnlineMatch.active)
      return;
   %shown = peerName(%name);
   if (OnlineMatch.notePresence(%shown, false))
      OnlineMatch.say(%shown @ " left the table");
   if (onlineSeatOf(%side) >= 0)
      OnlineMatch.finish(%shown @ " left the table");
}

function ruxOnTurn(%side, %seconds)
{
   if (!OnlineMatch.active)
      return;
   echo("online: turn " @ %side SPC %seconds);
   OnlineMatch.turnSeat = onlineSeatOf(%side);
   OnlineMatch.turnPassed = false;
   if (!OnlineMatch.started)
   {
      OnlineMatch.started = true;
      startPoolMatch("", $Match::race);
   }
   else if (OnlineMatch.replaying)
      OnlineMatch.endReplay();
   else if (!Match.over && (OnlineMatch.waitingForTurn || OnlineMatch.localSeat < 0) && OnlineMatch.mayStartTurn())
      Match.startTurn();
   OnlineMatch.showClock(%seconds);
}

function ruxOnGameStateChange(%state)
{
   if (!OnlineMatch.active || %state !$= "gameend")
      return;
   // A game the shooter's last shot won ends here for the side that replays it.
   if (OnlineMatch.replaying)
      OnlineMatch.endReplay();
   OnlineMatch.finish("The game was ended");
}

function ruxOnGameOver(%reason)
{
   if (!OnlineMatch.active)
      return;
   switch$ (%reason)
   {
   case "forfeit":
      %text = OnlineMatch.resigned ? "You resigned" : OnlineMatch.opponentName() @ " resigned";
   case "userrequest":
      %text = "Drawn by agreement";
   case "unexpected":
      %text = OnlineMatch.opponentName() @ " left the game";
   case "outoftime":
      %text = "Out of time";
   default:
      %text = "The game was ended";
   }
   OnlineMatch.finish(%text);
}

function ruxOnDrawState(%left, %right)
{
   if (!OnlineMatch.active)
      return;
   for (%seat = 0; %seat < 2; %seat++)
   {
      %offers = %seat ? %right : %left;
      if (%offers && !OnlineMatch.drawOffered[%seat])
         OnlineMatch.say(Match.playerName[%seat] @ " offers a draw");
   }
   OnlineMatch.showDrawOffers(%left, %right);
}

function ruxOnGameChatMessage(%sender, %text, %whisper)
{
   if (OnlineMatch.active)
      OnlineMatch.say(peerName(%sender) @ ": " @ peerLine(%text, $Online::chatBytes));
}

function ruxOnCueUpdate(%angle)
{
   if (OnlineMatch.awaitsRemoteShot())
      $cueAngle = %angle;
}

function ruxOnShotUpdate(%angle)
{
   if (!OnlineMatch.awaitsRemoteShot())
   {
      echo("online: a shot arrived out of turn, the table stays as it is");
      return;
   }
   $cueAngle = %angle;
   Match.strike();
}

function ruxOnBiHMoveUpdate(%position)
{
   if (OnlineMatch.awaitsRemoteShot())
      PoolTable.placeBall(CueBall, %position);
}

// This game sends no commands of its own.
function ruxOnCommand(%text)
{
   echo("online: ignoring the command " @ peerName(%text));
}

// The lobby side lost the server: the match stops where it is, and the table is left.
function onlineConnectionLost(%reason)
{
   if (!OnlineMatch.active)
      return;
   echo("match: connection lost (" @ %reason @ ")");
   closeTable();
}
