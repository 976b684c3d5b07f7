// The scoreboard: a strip of its own scene, ScoreScene, shown in the table screen's
// ScoreView. For each player: a marker while it is his turn, his name, his group, the
// balls of his group he has pocketed, and an odometer of the frames he has won; between
// them the frame and the race (online also whose turn it is, with its time), and a note
// line with the last foul and the match's result.
// Scoreboard listens to the match and updates the strip, and the mojo meter, on each
// event. Runs after pool.cs (the match must exist).
//
// The scene is $Scoreboard::height world units high, and as wide as ScoreView's shape
// makes it; a unit is a pixel of a strip 90 pixels high. Texts keep their pixel sizes.

$Scoreboard::height = 90;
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

function Scoreboard::addSprite(%this, %imageMap, %size, %layer)
{
   %sprite = new m2dStaticSprite() { scenegraph = ScoreScene; };
   %sprite.setImageMap(%imageMap);
   %sprite.setSize(%size);
   %sprite.setLayer(%layer);
   return %sprite;
}

// %alignment: left, center or right of the text's position; a text wider than
// %maxWidth is cut short with "...".
function Scoreboard::addText(%this, %size, %alignment, %maxWidth)
{
   %text = new m2dTextObject() { scenegraph = ScoreScene; alignment = %alignment;
                                 maxWidth = %maxWidth; hasMaxWidth = true; };
   %text.setFont($Scoreboard::font);
   %text.setSize(%size);
   %text.setFontColor($Scoreboard::unlit);
   %text.setShadowColor("0 0 0 200");
   %text.setShadowOffset("1 1");
   %text.setLayer(1);
   return %text;
}

function Scoreboard::build(%this)
{
   %this.panel = %this.addSprite(scorePanelImageMap, "800 90", 3);
   for (%i = 0; %i < 2; %i++)
   {
      %align = %i ? "right" : "left";
      %this.turnMarker[%i] = %this.addSprite(scoreTurnImageMap, "14 14", 1);
      %this.name[%i] = %this.addText(18, %align, 200);
      %this.group[%i] = %this.addText(13, %align, 200);
      for (%k = 0; %k < 7; %k++)
         %this.ball[%i, %k] = %this.addSprite(scoreBallsImageMap, "22 22", 1);
      %odometer = new m2dOdometer() { scenegraph = ScoreScene; };
      %odometer.setFrameImage(odometerFrameImageMap);
      %odometer.setDigitWImage(odometerDigitsImageMap);
      %odometer.setDigitBImage(odometerBlankImageMap);
      %odometer.setSize("105 30");
      %odometer.setLayer(2);
      %this.frames[%i] = %odometer;
      %this.framesLabel[%i] = %this.addText(11, "center", 100);
      %this.framesLabel[%i].setText("frames");
   }
   %this.frameLine = %this.addText(14, "center", 90);
   %this.raceLine = %this.addText(11, "center", 90);
   %this.clock = %this.addText(11, "center", 150);
   %this.showClock("");
   %this.note = %this.addText(14, "center", 380);
   %this.note.setFontColor($Scoreboard::noteColour);
   %this.setNote("");
   %this.layout(800);
}

// Places everything in a strip %width world units wide and $Scoreboard::height high:
// each player's side along his edge, player 1's mirroring player 0's, the counters and
// the notes about the middle.
function Scoreboard::layout(%this, %width)
{
   %middle = %width / 2;
   // A name or group runs from its edge up to the frame counter, whose half width is 52.5.
   %room = %middle - 100 - 52.5 - 12 - 32;
   %this.panel.setPosition(%middle SPC $Scoreboard::height / 2);
   %this.panel.setSize(%width SPC $Scoreboard::height);
   for (%i = 0; %i < 2; %i++)
   {
      %side = %i ? -1 : 1;
      %edge = %i ? %width : 0;
      %this.turnMarker[%i].setPosition(%edge + %side * 18 SPC 22);
      %this.name[%i].setPosition(%edge + %side * 32 SPC 22);
      %this.group[%i].setPosition(%edge + %side * 32 SPC 47);
      %this.name[%i].maxWidth = %room;
      %this.group[%i].maxWidth = %room;
      for (%k = 0; %k < 7; %k++)
         %this.ball[%i, %k].setPosition(%edge + %side * (43 + %k * 25) SPC 72);
      %this.frames[%i].setPosition(%middle - %side * 100 SPC 28);
      %this.framesLabel[%i].setPosition(%middle - %side * 100 SPC 56);
   }
   %this.frameLine.setPosition(%middle SPC 22);
   %this.raceLine.setPosition(%middle SPC 44);
   %this.clock.setPosition(%middle SPC 58);
   %this.note.setPosition(%middle SPC 74);
   // Between the rows of pocketed balls.
   %this.note.maxWidth = %width - 2 * 215;
}

function Scoreboard::onMatchEvent(%this, %event)
{
   switch$ (%event)
   {
   case "matchStart":
      %this.show();
      %this.setNote("");
      for (%i = 0; %i < 2; %i++)
      {
         %this.name[%i].setText(Match.playerName[%i]);
         %this.frames[%i].setNumber(0);
      }
      %this.raceLine.setText("race to " @ Match.race);
   case "frameStart":
      // The last frame's result stays up until the first shot of this one ends.
      %this.frameLine.setText("Frame " @ Match.frameNumber);
      %this.showGroups();
   case "turnStart":
      %this.showTurn(Frame.shooter);
      // The meter takes values above 1 as full; it shows its colours only while active.
      if (isObject(MojoMeter))
      {
         MojoMeter.setActive(true);
         MojoMeter.setMojo(Frame.run / $Scoreboard::fullRun);
      }
   case "shotEnd":
      %this.showGroups();
      if (Frame.result $= "rerack")
         %this.setNote(Match.playerName[Frame.shooter] @ " pots the 8 on the break and breaks again");
      else if (Frame.foulMask)
         %this.setNote("Foul by " @ Match.playerName[Frame.shooter] @ ": " @ scoreFoulText(Frame.foulMask));
      else
         %this.setNote("");
   case "frameEnd":
      for (%i = 0; %i < 2; %i++)
         %this.frames[%i].setDestination(Match.wins[%i]);
      %this.setNote(frameResultText());
   case "matchEnd":
      %this.showTurn("");
      if (Match.winner !$= "")
         %this.setNote(Match.playerName[Match.winner] @ " wins the match " @
                       Match.wins[Match.winner] @ "-" @ Match.wins[1 - Match.winner]);
   }
}

// An empty note is hidden rather than drawn as nothing.
function Scoreboard::setNote(%this, %text)
{
   %this.note.setText(%text);
   %this.note.setVisible(%text !$= "");
}

// Whose turn it is online and the time the server gives it; empty: hidden.
function Scoreboard::showClock(%this, %text)
{
   %this.clock.setText(%text);
   %this.clock.setVisible(%text !$= "");
}

// Puts the scene into the table screen's strip.
function Scoreboard::show(%this)
{
   if (!isObject(ScoreView))
      return;
   ScoreView.setSceneGraph(ScoreScene);
   %this.fit();
}

// The camera shows the strip's whole height; the strip is laid out as wide as the
// window shows at that height.
function Scoreboard::fit(%this)
{
   %width = getWord(ScoreView.getExtent(), 0);
   %height = getWord(ScoreView.getExtent(), 1);
   if (%width < 1 || %height < 1)
      return;
   %worldWidth = $Scoreboard::height * %width / %height;
   ScoreView.setCurrentCameraArea("0 0" SPC %worldWidth SPC $Scoreboard::height);
   %this.layout(%worldWidth);
}

function ScoreView::onExtentChange(%this, %bounds)
{
   Scoreboard.fit();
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

// Who won the frame that has just ended, and why.
function frameResultText()
{
   %shooter = Match.playerName[Frame.shooter];
   %winner = Match.playerName[Frame.winner];
   if (Frame.result $= "won")
      return %shooter @ " pots the 8 and wins the frame";
   if (Frame.foulMask)
      return %shooter @ " fouls potting the 8: " @ %winner @ " wins the frame";
   return %shooter @ " pots the 8 early: " @ %winner @ " wins the frame";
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
      case "offTable":
         %words = "ball off the table";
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
