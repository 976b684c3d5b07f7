// What the lobby scenario asks each window, executed after tableProbes.cs: every answer is
// a line "probe TAG ..." ending with "probe TAG end", as there. The waiting probes look
// again every 200 ms until what they wait for is there.

// The middle of a control on the canvas: "probe TAG point X Y".
function probePoint(%tag, %ctrl)
{
   %corner = probeCanvasCorner(%ctrl);
   probeEcho(%tag, "point", mFloor(getWord(%corner, 0) + getWord(%ctrl.getExtent(), 0) / 2) SPC
                            mFloor(getWord(%corner, 1) + getWord(%ctrl.getExtent(), 1) / 2));
   probeEcho(%tag, "end", "");
}

// Waits for a Play Here button at the table where %player sits, then gives its point.
function probePlayHereAt(%tag, %player)
{
   %tableId = "";
   for (%i = 0; %i < ruxLobbyObj.getCount(); %i++)
   {
      %table = ruxLobbyObj.getObject(%i);
      if (%table.nameLeft $= %player || %table.nameRight $= %player)
         %tableId = %table.tableId;
   }
   for (%i = 0; %tableId !$= "" && %i < LobbyTableList.getCount(); %i++)
   {
      %button = LobbyTableList.getObject(%i);
      if (%button.command $= "thisIsCalledFromCodeToo(" @ %tableId @ ");")
      {
         probePoint(%tag, %button);
         return;
      }
   }
   schedule(200, 0, probePlayHereAt, %tag, %player);
}

// Waits for a chat line that starts with %start: "probe TAG chat LINE".
function probeChatLine(%tag, %start)
{
   for (%i = 0; %i < LobbyChatLines.getNumLines(); %i++)
   {
      %line = LobbyChatLines.getLineText(%i);
      if (strpos(%line, %start) == 0)
      {
         probeEcho(%tag, "chat", %line);
         probeEcho(%tag, "end", "");
         return;
      }
   }
   schedule(200, 0, probeChatLine, %tag, %start);
}

// Waits for %name among the lobby's members: "probe TAG members NAME,NAME,...".
function probeMember(%tag, %name)
{
   %members = strreplace(LobbyMembers.getText(), "\n", ",");
   if (strpos("," @ %members @ ",", "," @ %name @ ",") < 0)
   {
      schedule(200, 0, probeMember, %tag, %name);
      return;
   }
   probeEcho(%tag, "members", %members);
   probeEcho(%tag, "end", "");
}

// Waits until this window's player plays at a table with another: "probe TAG seated".
function probeSeated(%tag)
{
   if (!ruxIsMultiplayer())
   {
      schedule(200, 0, probeSeated, %tag);
      return;
   }
   probeEcho(%tag, "seated", "");
   probeEcho(%tag, "end", "");
}

// What a text control shows, and the screen on the canvas: "probe TAG text SCREEN|TEXT".
function probeShown(%tag, %ctrl)
{
   probeEcho(%tag, "text", Canvas.getContent().getName() @ "|" @ %ctrl.getValue());
   probeEcho(%tag, "end", "");
}
