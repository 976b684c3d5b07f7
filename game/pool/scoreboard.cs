// The scoreboard: a strip of its own scene, ScoreScene, shown in the table screen's
// ScoreView. For each player: a marker while it is his turn, his name, his group, the
// balls of his group he has pocketed, and an odometer of the frames he has won; between
// them the frame and the race, and a note line with the last foul and the match's result.
// Scoreboard listens to the match and updates the strip, and the mojo meter, on each
// event. Runs after pool.cs (the match must exist).
//
// The scene is laid out in 800 x 90 world units, one unit a pixel of the strip at
// 800 x 600; the camera shows the whole of it at any size of ScoreView.

$Scoreboard::area = "0 0 800 90";
// A run of this many visits that pocketed a ball fills the mojo meter.
$Scoreboard::fullRun = 7;
$Scoreboard::font = "DejaVu Sans";
$Scoreboard::lit = "255 230 140 255";
$Scoreboard::unlit = "200 200 200 255";
$Scoreboard::noteColour = "255 140 110 255";

datablock m2dImageMapDatablock(scorePanelImageMap)
{
   mode = FULL;
   textureName = "pool/images/scorePanel";
};

datablock m2dImageMapDatablock(scoreTurnImageMap)
{
   mode = FULL;
   textureName = "pool/images/scoreTurn";
};

datablock m2dImageMapDatablock(scoreBallsImageMap)
{
   mode = CELL;
   textureName = "pool/images/scoreBalls";
   cellWidth = 32;
   cellHeight = 32;
};

datablock m2dImageMapDatablock(odometerFrameImageMap)
{
   mode = FULL;
   textureName = "pool/images/odometerFrame";
};

datablock m2dImageMapDatablock(odometerDigitsImageMap)
{
   mode = CELL;
   textureName = "pool/images/odometerDigits";
   cellWidth = 16;
   cellHeight = 16;
};

// The rightmost wheel of an odometer spins while it counts; it turns on a blank column
// so that only the whole frames show.
datablock m2dImageMapDatablock(odometerBlankImageMap)
{
   mode = CELL;
   textureName = "pool/images/odometerBlank";
   cellWidth = 16;
   cellHeight = 16;
};

new m2dSceneGraph(ScoreScene);
new ScriptObject(Scoreboard);

function Scoreboard::addSprite(%this, %imageMap, %frame, %position, %size, %layer)
{
   %sprite = new m2dStaticSprite() { scenegraph = ScoreScene; };
   %sprite.setImageMap(%imageMap, %frame);
   %sprite.setPosition(%position);
   %sprite.setSize(%size);
   %sprite.setLayer(%layer);
   return %sprite;
}

// %alignment: left, center or right of %position; a text wider than %maxWidth is cut
// short with "...".
function Scoreboard::addText(%this, %position, %size, %alignment, %maxWidth)
{
   %text = new m2dTextObject() { scenegraph = ScoreScene; alignment = %alignment;
                                 maxWidth = %maxWidth; hasMaxWidth = true; };
   %text.setFont($Scoreboard::font);
   %text.setSize(%size);
   %text.setFontColor($Scoreboard::unlit);
   %text.setShadowColor("0 0 0 200");
   %text.setShadowOffset("1 1");
   %text.setPosition(%position);
   %text.setLayer(1);
   return %text;
}

function Scoreboard::build(%this)
{
   %this.addSprite(scorePanelImageMap, 0, "400 45", "800 90", 3);
   // Player 1's side mirrors player 0's about the middle of the strip.
   for (%i = 0; %i < 2; %i++)
   {
      %side = %i ? -1 : 1;
      %edge = %i ? 800 : 0;
      %align = %i ? "right" : "left";
      %this.turnMarker[%i] = %this.addSprite(scoreTurnImageMap, 0, %edge + %side * 18 SPC 22, "14 14", 1);
      %this.name[%i] = %this.addText(%edge + %side * 32 SPC 22, 18, %align, 200);
      %this.group[%i] = %this.addText(%edge + %side * 32 SPC 47, 13, %align, 200);
      for (%k = 0; %k < 7; %k++)
         %this.ball[%i, %k] = %this.addSprite(scoreBallsImageMap, 0, %edge + %side * (43 + %k * 25) SPC 72, "22 22", 1);
      %odometer = new m2dOdometer() { scenegraph = ScoreScene; };
      %odometer.setFrameImage(odometerFrameImageMap);
      %odometer.setDigitWImage(odometerDigitsImageMap);
      %odometer.setDigitBImage(odometerBlankImageMap);
      %odometer.setPosition(400 - %side * 100 SPC 28);
      %odometer.setSize("84 24");
      %odometer.setLayer(2);
      %this.frames[%i] = %odometer;
      %this.framesLabel[%i] = %this.addText(400 - %side * 100 SPC 54, 11, "center", 100);
      %this.framesLabel[%i].setText("frames");
   }
   %this.frameLine = %this.addText("400 22", 14, "center", 90);
   %this.raceLine = %this.addText("400 44", 11, "center", 90);
   %this.note = %this.addText("400 74", 14, "center", 380);
   %this.note.setFontColor($Scoreboard::noteColour);
   %this.setNote("");
}

function Scoreboard::onMatchEvent(%this, %event)
{
   switch$ (%event)
   {
   case "matchStart":
      %this.show();
      for (%i = 0; %i < 2; %i++)
      {
         %this.name[%i].setText(Match.playerName[%i]);
         %this.frames[%i].setNumber(0);
      }
      %this.raceLine.setText("race to " @ Match.race);
   case "frameStart":
      %this.frameLine.setText("Frame " @ Match.frameNumber);
      %this.setNote("");
      %this.showGroups();
   case "turnStart":
      %this.showTurn(Frame.shooter);
      // The meter takes values above 1 as full.
      if (isObject(MojoMeter))
         MojoMeter.setMojo(Frame.run / $Scoreboard::fullRun);
   case "shotEnd":
      %this.showGroups();
      if (Frame.foulMask)
         %this.setNote("Foul by " @ Match.playerName[Frame.shooter] @ ": " @ scoreFoulText(Frame.foulMask));
   case "frameEnd":
      for (%i = 0; %i < 2; %i++)
         %this.frames[%i].setDestination(Match.wins[%i]);
   case "matchEnd":
      %this.showTurn("");
      if (Match.winner !$= "")
         %this.setNote(Match.playerName[Match.winner] @ " wins the match " @
                       Match.wins[Match.winner] @ "-" @ Match.wins[1 - Match.winner]);
   }
}

// A text object given "" shrinks to nothing and is no longer drawn, so a new text would
// not show either: an empty note is hidden instead.
function Scoreboard::setNote(%this, %text)
{
   if (%text !$= "")
      %this.note.setText(%text);
   %this.note.setVisible(%text !$= "");
}

// Puts the scene into the table screen's strip, the camera over all of it.
function Scoreboard::show(%this)
{
   if (!isObject(ScoreView))
      return;
   ScoreView.setSceneGraph(ScoreScene);
   ScoreView.setCurrentCameraArea($Scoreboard::area);
}

// %player: whose turn it is, "" for nobody's.
function Scoreboard::showTurn(%this, %player)
{
   for (%i = 0; %i < 2; %i++)
   {
      %turn = %player !$= "" && %player == %i;
      %this.turnMarker[%i].setVisible(%turn);
      %this.name[%i].setFontColor(%turn ? $Scoreboard::lit : $Scoreboard::unlit);
   }
}

// Each player's group, and the balls of it that lie in the tray.
function Scoreboard::showGroups(%this)
{
   for (%i = 0; %i < 2; %i++)
   {
      %group = Frame.group[%i];
      %this.group[%i].setText(%group $= "" ? "table open" : %group @ "s");
      %shown = 0;
      %first = %group $= "solid" ? 1 : 9;
      for (%number = %first; %group !$= "" && %number < %first + 7; %number++)
         if (("Ball" @ %number).getBallPocketed())
         {
            %this.ball[%i, %shown].setFrame(%number);
            %shown++;
         }
      for (%k = 0; %k < 7; %k++)
         %this.ball[%i, %k].setVisible(%k < %shown);
   }
}

// The fouls of a mask as the scoreboard words them.
function scoreFoulText(%mask)
{
   %names = strreplace(refereeFoulNames(%mask), ",", " ");
   %text = "";
   for (%i = 0; %i < getWordCount(%names); %i++)
   {
      switch$ (getWord(%names, %i))
      {
      case "scratch":
         %words = "scratch";
      case "noHit":
         %words = "no ball hit";
      case "wrongFirstContact":
         %words = "wrong ball first";
      default:
         %words = "no cushion after the hit";
      }
      %text = %text @ (%i ? ", " : "") @ %words;
   }
   return %text;
}

Scoreboard.build();
Scoreboard.showTurn("");
Scoreboard.showGroups();
Match.addListener(Scoreboard);
