// What the table looks like in a window: static sprites of the cloth, cushions, rails,
// pockets and tray over the table's geometry (table.cs), the cue stick, and the balls'
// skins and overlays. The pictures are made by makePictures.py; paths are from the game
// folder. The balls take their overlay pictures when they are made: ballImages.cs runs
// before the table is built.

// Drawing layers, the lower in front (the balls are on $Table::ballLayer).
$Table::cueLayer = 5;
$Table::headStringLayer = 21;
$Table::pocketLayer = 22;
$Table::cushionLayer = 23;
$Table::railLayer = 24;
$Table::clothLayer = 25;

datablock m2dImageMapDatablock(clothImageMap) { mode = FULL; textureName = "pool/images/cloth"; };
datablock m2dImageMapDatablock(cushionImageMap) { mode = FULL; textureName = "pool/images/cushion"; };
datablock m2dImageMapDatablock(railImageMap) { mode = FULL; textureName = "pool/images/rail"; };
datablock m2dImageMapDatablock(pocketImageMap) { mode = FULL; textureName = "pool/images/pocket"; };
datablock m2dImageMapDatablock(trayImageMap) { mode = FULL; textureName = "pool/images/tray"; };
datablock m2dImageMapDatablock(cueStickImageMap) { mode = FULL; textureName = "pool/images/cueStick"; };
datablock m2dImageMapDatablock(guidePulseImageMap) { mode = FULL; textureName = "pool/images/guidePulse"; };
datablock m2dImageMapDatablock(headStringImageMap) { mode = FULL; textureName = "pool/images/fade"; };

// The aiming guide with lights running along its arrows.
datablock m2dPoolPredictionDatablock(PoolGuideLook : PoolGuideConfig)
{
   cuePulseImage = guidePulseImageMap;
   cuePulseSize = 1.6;
   targetPulseImage = guidePulseImageMap;
   targetPulseSize = 1.6;
};
PoolGuide.config = PoolGuideLook;

// A picture on the table: %size is the picture's own width and height, turned by
// %rotation degrees.
function PoolTable::addPicture(%this, %imageMap, %layer, %position, %size, %rotation)
{
   %sprite = new m2dStaticSprite() { scenegraph = %this; };
   %sprite.setImageMap(%imageMap);
   %sprite.setLayer(%layer);
   %sprite.setPosition(%position);
   %sprite.setSize(%size);
   %sprite.setRotation(%rotation);
   // Only looked at: the computer's and the guide's path casts take every object that
   // is not suppressed, and would stop at the cloth, a rail or the cue stick.
   %sprite.setCollisionSuppress(true);
   return %sprite;
}

// A cushion or rail along a side of the table: its picture's bottom edge (the side toward
// the bed) faces the bed. %side: "north", "south", "west" or "east".
function PoolTable::addSidePicture(%this, %imageMap, %layer, %side, %position, %length, %depth)
{
   %rotation = %side $= "north" ? 0 : (%side $= "east" ? 90 : (%side $= "south" ? 180 : 270));
   return %this.addPicture(%imageMap, %layer, %position, %length SPC %depth, %rotation);
}

function PoolTable::dress(%this)
{
   %east = $Table::east;
   %west = $Table::west;
   %north = $Table::north;
   %south = $Table::south;
   %centreY = $Table::centreY;
   // The cloth ends at the cushions' inner faces, a ball radius beyond the bank lines; the
   // rails run from there (under the cushions, and around the pockets between them) to
   // the frame, 4.5 beyond the cushions' outer edges.
   %face = $Table::ballSize / 2;
   %rail = 4 + 4.5;
   %width = %east - %west + 2 * (%face + %rail);
   %height = %south - %north + 2 * (%face + %rail);
   %this.addPicture(clothImageMap, $Table::clothLayer, 0 SPC %centreY,
                    %east - %west + 2 * %face SPC %south - %north + 2 * %face, 0);
   %this.addSidePicture(railImageMap, $Table::railLayer, "north", 0 SPC %north - %face - %rail / 2, %width, %rail);
   %this.addSidePicture(railImageMap, $Table::railLayer, "south", 0 SPC %south + %face + %rail / 2, %width, %rail);
   %this.addSidePicture(railImageMap, $Table::railLayer, "west", %west - %face - %rail / 2 SPC %centreY, %height, %rail);
   %this.addSidePicture(railImageMap, $Table::railLayer, "east", %east + %face + %rail / 2 SPC %centreY, %height, %rail);

   // Each cushion picture covers its cushion's box (table.cs).
   %cushions = "NorthWestCushion north NorthEastCushion north SouthWestCushion south " @
               "SouthEastCushion south WestCushion west EastCushion east";
   for (%i = 0; %i < getWordCount(%cushions); %i += 2)
   {
      %cushion = getWord(%cushions, %i);
      %side = getWord(%cushions, %i + 1);
      %size = %cushion.getSize();
      %length = %side $= "north" || %side $= "south" ? getWord(%size, 0) : getWord(%size, 1);
      %this.addSidePicture(cushionImageMap, $Table::cushionLayer, %side, %cushion.getPosition(), %length, 4);
   }
   for (%i = 0; %i < getWordCount(%this.pockets); %i++)
      %this.addPicture(pocketImageMap, $Table::pocketLayer, getWord(%this.pockets, %i).getPosition(), "5 5", 0);
   %this.addPicture(trayImageMap, $Table::railLayer, ($Tray::start + $Tray::end) / 2 SPC $Tray::y,
                    $Tray::end - $Tray::start + 3 SPC $Table::ballSize + 1.5, 0);

   // The head string, shown while the cue ball must go behind it (cue.cs).
   %line = %this.addPicture(headStringImageMap, $Table::headStringLayer, $Table::headString SPC %centreY,
                            0.3 SPC %south - %north + 2 * %face, 0);
   %line.setBlendColour("255 255 255 110");
   %line.setName(HeadStringLine);
   %line.setVisible(false);

   %stick = %this.addPicture(cueStickImageMap, $Table::cueLayer, "0 0", $Cue::width SPC $Cue::length, 0);
   %stick.setName(CueStick);
   %stick.setVisible(false);

   for (%i = 0; %i < getWordCount(%this.balls); %i++)
   {
      %ball = getWord(%this.balls, %i);
      %ball.setSkin("standard", %ball.number);
      %ball.setBallNumberImage(ballNumbersImageMap, %ball.number);
   }
}
