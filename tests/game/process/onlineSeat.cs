// One window of the online table scenario, run once the game's own scripts have started:
// it logs on as $Seat::token to the lobby server on $Seat::port and sits down at a table by
// script ($Seat::role "create": a new one; "join": the first listed; "watch": watches the
// first listed). The game's ruxOnGameConnect then shows the table through playOnline. On
// its turns it shoots through the player's own controls (the aim, the power bar let go)
// after $Seat::pause ms, until the match has $Seat::shots shots (from the third on, once
// $Seat::awaitWatcher, when named, watches); a player greets the table
// in the game chat after the first shot. At the start of every turn it prints the balls
// (onlineProbes.cs).

function ruxOnLobbyConnect(%success)
{
   echo("seat: logged on " @ %success);
   if (!%success)
      return;
   if ($Seat::role $= "create")
      ruxGameCreate();
   else
      sitAtFirstTable();
}

function sitAtFirstTable()
{
   ruxRefreshLobby();
   if (!isObject(ruxLobbyObj) || ruxLobbyObj.getCount() == 0)
      return schedule(200, 0, sitAtFirstTable);
   %table = ruxLobbyObj.getObject(0);
   // The one who watches waits for both seats to be taken.
   if ($Seat::role $= "watch" && (%table.nameLeft $= "" || %table.nameRight $= ""))
      return schedule(200, 0, sitAtFirstTable);
   if ($Seat::role $= "watch")
      ruxGameSpectate(%table.tableId);
   else
      ruxGameJoin(%table.tableId);
}

exec("onlineProbes.cs");
new ScriptObject(SeatPlayer);
Match.addListener(SeatPlayer);
function SeatPlayer::onMatchEvent(%this, %event)
{
   if (%event !$= "turnStart")
      return;
   // After the first shot, when both have long joined the game's chat.
   if (!$Seat::greeted && $Seat::role !$= "watch" && Match.shots > 0)
   {
      $Seat::greeted = true;
      ruxSendGameChat("hello from " @ $Seat::token);
   }
   // The player aims once the turn has started.
   if (Match.shots < $Seat::shots)
      schedule($Seat::pause, 0, shootAtNearest);
}

// The shot a player makes: at the nearest ball (from the break's aim on the break), half power.
function shootAtNearest()
{
   if (!HumanPlayer.aiming)
      return;
   // From the third shot on, a player named $Seat::awaitWatcher watches first, so it
   // sees the rest of the match played.
   if (Match.shots >= 2 && $Seat::awaitWatcher !$= "" &&
       strstr("\n" @ OnlineMatch.present @ "\n", "\n" @ $Seat::awaitWatcher @ "\n") < 0)
      return schedule(200, 0, shootAtNearest);
   if (!Frame.breakshot)
   {
      %nearest = "";
      for (%i = 1; %i <= 15; %i++)
      {
         %ball = "Ball" @ %i;
         %distance = m2dVectorDistance(%ball.getPosition(), CueBall.getPosition());
         if (!%ball.getBallPocketed() && (%nearest $= "" || %distance < %best))
         {
            %nearest = %ball;
            %best = %distance;
         }
      }
      $cueAngle = headingTo(CueBall.getPosition(), %nearest.getPosition());
   }
   PowerBar.setValue(0.5);
   HumanPlayer.shoot();
}


ruxCreateNet();
ruxLogOn($Seat::token, "127.0.0.1", $Seat::port);
