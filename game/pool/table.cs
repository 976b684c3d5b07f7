// The eight-ball table: cushions whose faces keep a ball's centre inside the bank lines,
// six pockets with aim targets in their mouths, the rack of fifteen balls with the cue
// ball, and the ball tray beside the table where pocketed balls roll to a stop.

$Table::ballSize = 2.25;
// A ball's object is larger than the ball: its sphere is drawn 0.4 of the object's width
// across, and its collision circle is scaled to the ball.
$Table::ballDrawScale = 0.4;
$Table::ballObjectSize = $Table::ballSize / $Table::ballDrawScale;
$Table::west = -40.3495;
$Table::east = 40.3495;
$Table::north = -29.103;
$Table::south = 18.487;
$Table::centreY = ($Table::north + $Table::south) / 2;
// The head string: the cue ball breaks from it and a foul on the break gives it back
// behind it.
$Table::headString = -20;
$Table::footSpot = 20;
$tablePosition = "0" SPC $Table::centreY;
$tableTopSize = ($Table::east - $Table::west + $Table::ballSize) SPC
                ($Table::south - $Table::north + $Table::ballSize);

// Collision groups: a ball falling into a pocket no longer touches the pockets (group 4),
// and the aiming guide's cue ball passes through them too; cushions stay solid for both.
$Table::cushionGroup = 3;
$Table::pocketGroup = 4;
$Table::trayGroup = 5;
// The frame around the table keeps any ball that leaves the bed near it.
$Table::frameGroup = 6;
// Drawing layers (the lower in front): the balls over the aiming guide's arrows, their
// shadows (drawn before layer 18) and the table's picture.
$Table::ballLayer = 10;

// Tray objects and cushions: immovable boxes that balls bounce from.
function PoolTable::addWall(%this, %name, %typeMask, %group, %position, %size)
{
   %wall = new m2dSceneObject(%name) { typeMask = %typeMask; scenegraph = %this; };
   %wall.setPosition(%position);
   %wall.setSize(%size);
   %wall.setGroup(%group);
   %wall.setImmovable(true);
   %wall.setCollisionActive(false, true);
   %wall.setCollisionPhysics(false, true);
   return %wall;
}

// %targets: points in the pocket's mouth that the computer player aims balls at.
function PoolTable::addPocket(%this, %name, %position, %targets)
{
   %pocket = new m2dSceneObject(%name) { typeMask = 4; scenegraph = %this; tag = "pocket";
                                         targets = %targets; };
   %pocket.setPosition(%position);
   %pocket.setSize("4 4");
   %pocket.setGroup($Table::pocketGroup);
   %pocket.setImmovable(true);
   %pocket.setCollisionDetection(ELLIPSE);
   %pocket.setCollisionActive(false, true);
   %this.pockets = trim(%this.pockets SPC %pocket);
   return %pocket;
}

function PoolTable::addBall(%this, %name, %ballType, %number)
{
   %ball = new m2dPoolBall(%name) { config = PoolBallConfig; typeMask = 1; scenegraph = %this;
                                    ballType = %ballType; number = %number; };
   %ball.setSize($Table::ballObjectSize SPC $Table::ballObjectSize);
   %ball.setLayer($Table::ballLayer);
   %ball.setCollisionDetection(ELLIPSE);
   %ball.setCollisionEllipseScale($Table::ballDrawScale SPC $Table::ballDrawScale);
   %ball.setCollisionEllipseSuperscribed(false);
   %ball.setCollisionActive(true, true);
   %ball.setCollisionPhysics(true, true);
   %ball.setCollisionCallback(true);
   %this.balls = trim(%this.balls SPC %ball);
   return %ball;
}

function PoolTable::build(%this)
{
   // Each cushion's face lies one ball radius beyond its bank line; a cushion ends 2.8
   // along its side from a pocket's centre, so a ball can't pass the end without touching
   // the pocket, and one rolling in along the cushion reaches the pocket first.
   %reach = $Table::ballSize / 2 + 2;
   %jaw = 2.8;
   %shortSide = 19.687 + 30.303 - 2 * %jaw;
   %halfLongSide = 41.5495 - 2 * %jaw;
   %halfLongSideCentre = 41.5495 / 2;
   %this.addWall(EastCushion, 2, $Table::cushionGroup, $Table::east + %reach SPC $Table::centreY, "4" SPC %shortSide);
   %this.addWall(WestCushion, 2, $Table::cushionGroup, $Table::west - %reach SPC $Table::centreY, "4" SPC %shortSide);
   %this.addWall(NorthWestCushion, 2, $Table::cushionGroup, -%halfLongSideCentre SPC $Table::north - %reach, %halfLongSide SPC "4");
   %this.addWall(NorthEastCushion, 2, $Table::cushionGroup, %halfLongSideCentre SPC $Table::north - %reach, %halfLongSide SPC "4");
   %this.addWall(SouthWestCushion, 2, $Table::cushionGroup, -%halfLongSideCentre SPC $Table::south + %reach, %halfLongSide SPC "4");
   %this.addWall(SouthEastCushion, 2, $Table::cushionGroup, %halfLongSideCentre SPC $Table::south + %reach, %halfLongSide SPC "4");
   %this.addWall(EastFrame, 2, $Table::frameGroup, 49 SPC $Table::centreY, "4 80");
   %this.addWall(WestFrame, 2, $Table::frameGroup, -49 SPC $Table::centreY, "4 80");
   %this.addWall(NorthFrame, 2, $Table::frameGroup, "0 -38", "110 4");
   %this.addWall(SouthFrame, 2, $Table::frameGroup, "0 27", "110 4");

   // Corner pockets 1.2 beyond both bank lines, middle pockets 1.7 beyond theirs; each
   // target halfway between the pocket and the bank lines' meeting point.
   %this.addPocket(NorthWestPocket, "-41.5495 -30.303", "-40.9495 -29.703");
   %this.addPocket(NorthPocket, "0 -30.803", "0 -29.953");
   %this.addPocket(NorthEastPocket, "41.5495 -30.303", "40.9495 -29.703");
   %this.addPocket(SouthWestPocket, "-41.5495 19.687", "-40.9495 19.087");
   %this.addPocket(SouthPocket, "0 20.187", "0 19.337");
   %this.addPocket(SouthEastPocket, "41.5495 19.687", "40.9495 19.087");

   %this.addBall(CueBall, "cueball", 0);
   for (%number = 1; %number <= 15; %number++)
      %this.addBall("Ball" @ %number, %number < 8 ? "solid" : (%number == 8 ? "eight" : "stripe"), %number);
   Tray.build(%this);
}

// The place of the n-th ball of the rack (0 the apex on the foot spot, rows of 1 to 5
// balls going away from the head string, 0.01 apart).
function PoolTable::rackSpot(%this, %index)
{
   %spacing = $Table::ballSize + 0.01;
   for (%row = 0; %index > %row; %row++)
      %index -= %row + 1;
   return $Table::footSpot + %row * %spacing * 0.8660254 SPC
          $Table::centreY + (%index - %row / 2) * %spacing;
}

// The 8 in the middle of the third row, a solid and a stripe in the back corners (which
// corner is drawn), the other twelve in drawn order. Everything comes off the tray.
function PoolTable::rack(%this)
{
   %flip = getRandom(1);
   %corners[0] = %flip ? Ball1 : Ball9;
   %corners[1] = %flip ? Ball9 : Ball1;
   %rest = "Ball2 Ball3 Ball4 Ball5 Ball6 Ball7 Ball10 Ball11 Ball12 Ball13 Ball14 Ball15";
   for (%spot = 0; %spot < 15; %spot++)
   {
      if (%spot == 4)
         %ball = Ball8;
      else if (%spot == 10 || %spot == 14)
         %ball = %corners[%spot == 14];
      else
      {
         %pick = getRandom(getWordCount(%rest) - 1);
         %ball = getWord(%rest, %pick);
         %rest = removeWord(%rest, %pick);
      }
      %this.placeBall(%ball, %this.rackSpot(%spot));
   }
   %this.placeBall(CueBall, $Table::headString SPC $Table::centreY);
}

// Puts a ball on the table at rest, out of the tray if it lay there, back in play if it
// had left the table.
function PoolTable::placeBall(%this, %ball, %position)
{
   if (%ball.getBallPocketed())
      Tray.removeBall(%ball);
   %ball.offTable = false;
   %ball.resetBall();
   %ball.setAtRest();
   %ball.setPosition(%position);
}

// Whether a ball could stand at a place on the table without touching another ball;
// %ignore (a name or an id) is not counted.
function PoolTable::isSpotFree(%this, %position, %ignore)
{
   %ignoreId = isObject(%ignore) ? %ignore.getId() : -1;
   for (%i = 0; %i < getWordCount(%this.balls); %i++)
   {
      %ball = getWord(%this.balls, %i);
      if (%ball != %ignoreId && !%ball.getBallPocketed() &&
          m2dVectorDistance(%ball.getPosition(), %position) < $Table::ballSize + 0.05)
         return false;
   }
   return true;
}

// The balls still on the table, the cue ball first.
function PoolTable::ballsOnTable(%this)
{
   %list = "";
   for (%i = 0; %i < getWordCount(%this.balls); %i++)
   {
      %ball = getWord(%this.balls, %i);
      if (!%ball.getBallPocketed())
         %list = trim(%list SPC %ball);
   }
   return %list;
}

// Whether a ball lies off the bed: its centre beyond a bank line and clear of every
// pocket's mouth (where a ball on its way in crosses the bank lines).
function PoolTable::isOffTable(%this, %ball)
{
   %margin = 0.05;
   %x = getWord(%ball.getPosition(), 0);
   %y = getWord(%ball.getPosition(), 1);
   if (%x > $Table::west - %margin && %x < $Table::east + %margin &&
       %y > $Table::north - %margin && %y < $Table::south + %margin)
      return false;
   for (%i = 0; %i < getWordCount(%this.pockets); %i++)
   {
      %pocket = getWord(%this.pockets, %i);
      %mouth = getWord(%pocket.getSize(), 0) / 2 + $Table::ballSize / 2;
      if (m2dVectorDistance(%pocket.getPosition(), %ball.getPosition()) < %mouth)
         return false;
   }
   return true;
}

// Balls off the bed have left the table: the shot record gets them (a foul, not a pot)
// and they are lifted out of play, in a row beyond the tray, until the shot ends.
function PoolTable::liftOffTableBalls(%this, %stats)
{
   for (%i = 0; %i < getWordCount(%this.balls); %i++)
   {
      %ball = getWord(%this.balls, %i);
      if (%ball.getBallPocketed() || %ball.offTable || !%this.isOffTable(%ball))
         continue;
      %stats.addOffTableBall(%ball);
      %ball.clearPocketAnimation();
      %this.placeBall(%ball, $Tray::start + 3 * getWordCount(%stats.offTableBallsList) SPC $Tray::y + 10);
      %ball.offTable = true;
   }
}

// At the end of the shot the balls that left the table are spotted, the cue ball behind
// the head string.
function PoolTable::spotOffTableBalls(%this, %stats)
{
   for (%i = 0; %i < getWordCount(%stats.offTableBallsList); %i++)
   {
      %ball = getWord(%stats.offTableBallsList, %i);
      if (%ball.ballType $= "cueball")
         %this.spotBall(%ball, $Table::headString, -1);
      else
         %this.spotBall(%ball, $Table::footSpot, 1);
   }
}

// Puts a ball on the long string through the table's middle: on %x when that is free,
// else on the nearest free place from there towards the end rail %direction (1 east,
// -1 west) points to, else towards the other end.
function PoolTable::spotBall(%this, %ball, %x, %direction)
{
   %step = 0.1;
   for (%pass = 0; %pass < 2; %pass++)
   {
      %end = %direction > 0 ? $Table::east : $Table::west;
      for (%spot = %x; (%end - %spot) * %direction >= 0; %spot += %direction * %step)
         if (%this.isSpotFree(%spot SPC $Table::centreY, %ball))
         {
            %this.placeBall(%ball, %spot SPC $Table::centreY);
            return;
         }
      %direction = -%direction;
   }
   %this.placeBall(%ball, %x SPC $Table::centreY);
}

function PoolTable::allAtRest(%this)
{
   for (%i = 0; %i < getWordCount(%this.balls); %i++)
      if (m2dVectorLength(getWord(%this.balls, %i).getLinearVelocity()) > 0.001)
         return false;
   return true;
}

// The tray: pocketed balls enter at its west end and roll east until its east bound or
// the balls already lying there stop them.
$Tray::y = 40;
$Tray::start = -30;
// Where the tray's east bound stands.
$Tray::end = 31.5;

function Tray::build(%this, %table)
{
   %bound = %table.addWall(TrayBoundEast, 8, $Table::trayGroup, $Tray::end SPC $Tray::y, "2 4");
   %bound.tag = "trayBoundEast";
}

function Tray::addBall(%this, %ball)
{
   %ball.setBallPocketed(true);
   %ball.pocketStopper = 1;
   %ball.hitPocketStopper = 0;
   %ball.resetBall();
   %ball.setPosition($Tray::start SPC $Tray::y);
   %ball.setLinearVelocity("60 0");
}

function Tray::removeBall(%this, %ball)
{
   %ball.setBallPocketed(false);
   %ball.pocketStopper = 0;
   %ball.hitPocketStopper = 0;
   %ball.resetBall();
   %ball.setAtRest();
}
