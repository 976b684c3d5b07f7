// One player of an online match on the fixture table:
//   onlineMatch.cs TOKEN LOBBY_PORT NAME OTHER_NAME create|join
// logs on, greets the other player in the lobby chat, sits at one table (the creator
// opens it once greeted, the other joins it) and plays three turns: on its own turns it
// strikes (a cue ball in the tray placed first, in hand), hands every contact on and, once
// the balls rest, sends them and ends the turn;
// on the other's it replays what arrives. At the start of every turn, and after the
// third, it prints the table: its pocketed balls and the places of the others.
exec("table.cs");
// Every contact is a shot's, as a break's.
PoolTable.startShot(true);
$token = $Game::argv[2];
$port = $Game::argv[3];
$name = $Game::argv[4];
$otherName = $Game::argv[5];
$creates = $Game::argv[6] $= "create";
$turns = 0;

new SimSet(AllBalls);
for (%i = 0; %i <= 15; %i++)
   AllBalls.add(PoolTable.ballName(%i));

// The tray of a replayed pocketing; a ball that comes back is placed by the update.
new ScriptObject(Tray);
function Tray::addBall(%this, %ball) { PoolTable.toTray(%ball); }
function Tray::removeBall(%this, %ball) {}

function ruxOnLobbyConnect(%ok) { echo("logged on" SPC %ok); }
function ruxOnLobbyJoin(%who, %flags, %number)
{
   if (%who $= $otherName)
      greet();
}
function greet()
{
   if ($greeted)
      return;
   $greeted = true;
   ruxSendLobbyChat("hello from " @ $name);
}
function ruxOnLobbyChatMessage(%sender, %text, %whisper)
{
   echo("chat" SPC %sender @ ":" SPC %text);
   if (%sender !$= $otherName || $seated)
      return;
   greet();
   $seated = true;
   if ($creates)
      ruxGameCreate();
   else
      findTable();
}
function findTable()
{
   ruxRefreshLobby();
   if (isObject(ruxLobbyObj) && ruxLobbyObj.getCount() > 0)
      ruxGameJoin(ruxLobbyObj.getObject(0).tableId);
   else
      schedule(100, 0, findTable);
}

function ruxOnLocalPlayerInfo(%side) { $side = %side; }
function ruxOnTurn(%side, %seconds)
{
   $turns++;
   echo("turn" SPC $turns SPC %side);
   printTable($turns);
   if ($turns > 3)
   {
      echo("done");
      schedule(500, 0, quit);
   }
   else if (%side $= $side)
      schedule(100, 0, shoot);
}

// Each turn its own shot: an angle (0 up the screen, clockwise) or a pocket to aim the
// cue ball at, and the power. A cue ball in the tray is placed on the head spot first,
// and the other side is told.
$shot[1] = "90 0.45";
$shot[2] = "NorthEastPocket 0.3";
$shot[3] = "NorthWestPocket 0.3";
function shoot()
{
   if (CueBall.getBallPocketed())
   {
      PoolTable.placeBall(CueBall, -20 SPC $PoolTable::centreY);
      ruxSendBiHPlace();
   }
   $cueAngle = aimAt(getWord($shot[$turns], 0));
   $cuePower = getWord($shot[$turns], 1);
   ruxSendShot();
   PoolTable.strike($cueAngle, $cuePower, 0, 0);
   schedule(100, 0, endTurnAtRest);
}
function aimAt(%target)
{
   if (!isObject(%target))
      return %target;
   %from = CueBall.getPosition();
   %to = %target.getPosition();
   return mRadToDeg(mAtan(getWord(%to, 0) - getWord(%from, 0), getWord(%from, 1) - getWord(%to, 1)));
}
function ruxOnShotUpdate(%angle)
{
   PoolTable.strike(%angle, $cuePower, 0, 0);
}
function endTurnAtRest()
{
   if (moving())
      return schedule(100, 0, endTurnAtRest);
   ruxSendBallUpdate(AllBalls, false);
   ruxSendTurn();
}
function moving()
{
   for (%i = 0; %i <= 15; %i++)
   {
      %ball = PoolTable.ballName(%i);
      if (!%ball.getBallPocketed() && m2dVectorLength(%ball.getLinearVelocity()) > 0)
         return true;
   }
   return false;
}

function printTable(%turn)
{
   %pocketed = "";
   for (%i = 0; %i <= 15; %i++)
   {
      %ball = PoolTable.ballName(%i);
      if (%ball.getBallPocketed())
         %pocketed = %pocketed SPC %ball;
      else
         echo("table" SPC %turn SPC %ball SPC %ball.getPosition());
   }
   echo("table" SPC %turn SPC "pocketed" @ %pocketed);
}

ruxCreateNet();
ruxLogOn($token, "127.0.0.1", $port);
// Never longer than a test may take.
schedule(170000, 0, quit);
