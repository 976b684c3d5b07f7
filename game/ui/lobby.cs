// The lobby screen's behaviour. Nothing another player sends runs as script here: names
// and chat lines are only shown, cleaned of markup and control bytes and cut.

// The chat keeps this many lines, and a line at most this many bytes of its text.
$Lobby::chatLines = 200;
$Lobby::lineBytes = 252;
// The client keeps its table list up to date by itself and tells nobody: the lobby
// looks at it this often (ms) while it is up.
$Lobby::lookInterval = 500;

// Puts the lobby up and shows its tables as they are now.
function showLobby()
{
   Canvas.setContent(LobbyScreen);
   LobbyScreen.refreshTables();
}

function LobbyScreen::onWake(%this)
{
   LobbyChat.attach(LobbyChatLines);
   %this.lookAtTables();
}

function LobbyScreen::onSleep(%this)
{
   cancel(%this.lookEvent);
}

function LobbyScreen::lookAtTables(%this)
{
   cancel(%this.lookEvent);
   %this.refreshTables();
   %this.lookEvent = %this.schedule($Lobby::lookInterval, lookAtTables);
}

// The list is built anew only when the tables changed: a rebuilt list drops the button
// under the pointer.
function LobbyScreen::refreshTables(%this)
{
   ruxRefreshLobby();
   if (!isObject(ruxLobbyObj))
      return;
   // Never "", so that the first look after a log-on always builds the list.
   %seen = "tables:";
   for (%i = 0; %i < ruxLobbyObj.getCount(); %i++)
   {
      %table = ruxLobbyObj.getObject(%i);
      %seen = %seen @ %table.tableId @ "|" @ %table.nameLeft @ "|" @ %table.nameRight @ "\n";
   }
   if (%seen $= %this.tablesSeen && LobbyTableList.getCount() > 0)
      return;
   %this.tablesSeen = %seen;
   LobbyTableList.refreshList();
   %this.listFullTables();
}

function lobbySeatTaken(%name)
{
   return %name !$= "" && %name !$= "?";
}

// The full tables, to watch: chosen in LobbyFullTables, by table id.
function LobbyScreen::listFullTables(%this)
{
   %chosen = LobbyFullTables.getSelected();
   LobbyFullTables.clear();
   %first = "";
   for (%i = 0; %i < ruxLobbyObj.getCount(); %i++)
   {
      %table = ruxLobbyObj.getObject(%i);
      if (!lobbySeatTaken(%table.nameLeft) || !lobbySeatTaken(%table.nameRight))
         continue;
      LobbyFullTables.add(peerName(%table.nameLeft) @ " - " @ peerName(%table.nameRight), %table.tableId);
      if (%first $= "")
         %first = %table.tableId;
   }
   if (%first $= "")
      LobbyFullTables.setText("No full table");
   else
      LobbyFullTables.setSelected(LobbyFullTables.getTextById(%chosen) !$= "" ? %chosen : %first);
}

function LobbyScreen::watchChosenTable(%this)
{
   if (LobbyFullTables.size() > 0)
      ruxGameSpectate(LobbyFullTables.getSelected());
}

// A Play Here button: a seat at its table, or (the first row's) at any table with one.
function thisIsCalledFromCodeToo(%tableId)
{
   if (%tableId $= "")
      ruxGameJoin();
   else
      ruxGameJoin(%tableId);
}

function LobbyScreen::sendChat(%this)
{
   %text = trim(LobbyChatEntry.getValue());
   LobbyChatEntry.setValue("");
   if (%text !$= "")
      ruxSendLobbyChat(%text);
}

function LobbyScreen::back(%this)
{
   ruxLogOff("Logged off.");
}

// The lobby's chat and members, as the manager reports them.
function ruxOnLobbyChatMessage(%sender, %text, %whisper)
{
   %line = peerName(%sender) @ (%whisper ? " (whispers)" : "") @ ": " @ peerLine(%text, $Lobby::lineBytes);
   LobbyChatLines.pushBackLine(%line);
   while (LobbyChatLines.getNumLines() > $Lobby::chatLines)
      LobbyChatLines.popFrontLine();
}

function ruxOnLobbyJoin(%name, %flags, %number)
{
   %name = peerName(%name);
   if (lobbyMemberIndex(%name) < 0)
   {
      $Lobby::member[$Lobby::memberCount + 0] = %name;
      $Lobby::memberCount++;
   }
   showLobbyMembers();
}

function ruxOnLobbyLeave(%name)
{
   %at = lobbyMemberIndex(peerName(%name));
   if (%at < 0)
      return;
   $Lobby::memberCount--;
   for (%i = %at; %i < $Lobby::memberCount; %i++)
      $Lobby::member[%i] = $Lobby::member[%i + 1];
   $Lobby::member[$Lobby::memberCount] = "";
   showLobbyMembers();
}

function lobbyMemberIndex(%name)
{
   for (%i = 0; %i < $Lobby::memberCount; %i++)
      if ($Lobby::member[%i] $= %name)
         return %i;
   return -1;
}

function showLobbyMembers()
{
   %text = "";
   for (%i = 0; %i < $Lobby::memberCount; %i++)
      %text = %text @ (%i > 0 ? "\n" : "") @ $Lobby::member[%i];
   LobbyMembers.setText(%text);
}

// A new log-on starts with an empty chat and no members: the lobby names them again.
function clearLobby()
{
   LobbyChatLines.clear();
   for (%i = 0; %i < $Lobby::memberCount; %i++)
      $Lobby::member[%i] = "";
   $Lobby::memberCount = 0;
   showLobbyMembers();
   LobbyScreen.tablesSeen = "";
}
