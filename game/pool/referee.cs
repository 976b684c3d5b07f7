// Eight-ball rules: judges one shot from the shot record and the frame's state.
//
// The frame (a ScriptObject) holds: shooter (0 or 1), breakshot, group0 and group1 (""
// while the table is open, else "solid" or "stripe") and left_solid, left_stripe: the
// balls of each group still on the table before the shot. Balls carry "ballType":
// "cueball", "solid", "stripe" or "eight".
//
// judgeShot writes into the frame: foulMask (0 when legal), ballInHand ("none",
// "anywhere" or "headString"), result ("", "won", "lost" or "rerack"), winner,
// nextShooter, and the groups and counts as the shot left them.

$Referee::scratch = 1;
$Referee::noHit = 2;
$Referee::wrongFirstContact = 4;
$Referee::noCushion = 8;
// A ball left the table (it is spotted again).
$Referee::offTable = 16;

// The fouls of a mask as words, "none" without one.
function refereeFoulNames(%mask)
{
   %names = "";
   if (%mask & $Referee::scratch)
      %names = %names SPC "scratch";
   if (%mask & $Referee::noHit)
      %names = %names SPC "noHit";
   if (%mask & $Referee::wrongFirstContact)
      %names = %names SPC "wrongFirstContact";
   if (%mask & $Referee::noCushion)
      %names = %names SPC "noCushion";
   if (%mask & $Referee::offTable)
      %names = %names SPC "offTable";
   return %names $= "" ? "none" : strreplace(trim(%names), " ", ",");
}

// The balls a shooter may strike first: his group while it has balls, then the 8; on an
// open table any ball but the 8.
function refereeMayHitFirst(%frame, %ballType)
{
   %own = %frame.group[%frame.shooter];
   if (%own $= "")
      return %ballType $= "solid" || %ballType $= "stripe";
   if (%frame.left_[%own] > 0)
      return %ballType $= %own;
   return %ballType $= "eight";
}

function refereeFoulMask(%frame, %stats)
{
   %mask = 0;
   if (%stats.cueballPocketed)
      %mask |= $Referee::scratch;
   if (%stats.offTableBallsList !$= "")
      %mask |= $Referee::offTable;
   %first = %stats.firstHitObject;
   if (%first $= "" || !isObject(%first))
      return %mask | $Referee::noHit;
   if (!refereeMayHitFirst(%frame, %first.ballType))
      %mask |= $Referee::wrongFirstContact;
   if (getWordCount(%stats.pocketedBallsList) == 0 && !%stats.railHitAfterObjectBallHit)
      %mask |= $Referee::noCushion;
   return %mask;
}

function judgeShot(%frame, %stats)
{
   %shooter = %frame.shooter;
   %other = 1 - %shooter;
   %ownBefore = %frame.group[%shooter];
   %clearedBefore = %ownBefore !$= "" && %frame.left_[%ownBefore] == 0;
   %mask = refereeFoulMask(%frame, %stats);
   %stats.foulMask = %mask;
   %frame.foulMask = %mask;
   %frame.result = "";
   %frame.winner = "";
   %frame.ballInHand = "none";

   %eight = false;
   %firstGroupPot = "";
   %pots = %stats.pocketedBallsList;
   for (%i = 0; %i < getWordCount(%pots); %i++)
   {
      %type = getWord(%pots, %i).ballType;
      if (%type $= "eight")
         %eight = true;
      else if (%type $= "solid" || %type $= "stripe")
      {
         %frame.left_[%type]--;
         if (%firstGroupPot $= "")
            %firstGroupPot = %type;
      }
   }

   if (%eight)
   {
      if (%frame.breakshot)
      {
         %frame.result = "rerack";
         %frame.nextShooter = %shooter;
         return;
      }
      %won = %clearedBefore && %mask == 0;
      %frame.result = %won ? "won" : "lost";
      %frame.winner = %won ? %shooter : %other;
      %frame.nextShooter = %other;
      return;
   }

   // The first legal pot after the break gives its group to the shooter.
   if (%ownBefore $= "" && !%frame.breakshot && %mask == 0 && %firstGroupPot !$= "")
   {
      %frame.group[%shooter] = %firstGroupPot;
      %frame.group[%other] = %firstGroupPot $= "solid" ? "stripe" : "solid";
   }

   if (%mask != 0)
   {
      %frame.ballInHand = %frame.breakshot ? "headString" : "anywhere";
      %frame.nextShooter = %other;
   }
   else if (refereePottedOwnBall(%frame, %pots))
      %frame.nextShooter = %shooter;
   else
      %frame.nextShooter = %other;
   %frame.breakshot = false;
}

// Whether the pots hold a ball the shooter may claim: any group ball on the break or
// on an open table, else one of his group.
function refereePottedOwnBall(%frame, %pots)
{
   %own = %frame.group[%frame.shooter];
   for (%i = 0; %i < getWordCount(%pots); %i++)
   {
      %type = getWord(%pots, %i).ballType;
      if (%type $= %own || (%own $= "" && (%type $= "solid" || %type $= "stripe")))
         return true;
   }
   return false;
}
