// Server searches between two programs on loopback, with the tests' fake master server:
//   serverQuery.cs OWN_PORT server MASTER_PORT
//   serverQuery.cs OWN_PORT client MASTER_PORT SERVER_PORT
// The server allows connections and announces itself to the master. The client finds it
// three ways, one after the other: by refreshing its address, as a favourite (a LAN search
// whose broadcast goes where no server listens) and through the master; after each it
// prints what it found, and quits after the last.
$role = $Game::argv[3];
$masterPort = $Game::argv[4];
$serverPort = $Game::argv[5];
setNetPort($Game::argv[2]);
$Pref::Master0 = "1:IP:127.0.0.1:" @ $masterPort;
$pref::Net::RegionMask = 1;

if ($role $= "server")
{
   allowConnections(true);
   $Server::ServerType = "MultiPlayer";
   $Pref::Server::Name = "Morvel Test Hall";
   $Server::GameType = "Pool";
   $Server::MissionType = "EightBall";
   $Server::MissionName = "hall.mis";
   $Server::PlayerCount = 3;
   $Pref::Server::MaxPlayers = 8;
   $Server::BotCount = 0;
   $Server::Dedicated = 1;
   $Pref::Server::Info = "Welcome";
   startHeartbeat();
   echo("server ready");
}

function onServerInfoQuery()
{
   return "Racking";
}

function onServerQueryStatus(%status, %message, %value)
{
   if (%status !$= "done")
      return;
   echo($phase SPC "done:" SPC %message);
   for (%i = 0; %i < getServerCount(); %i++)
   {
      setServerInfo(%i);
      %ping = $ServerInfo::Ping >= 0 && $ServerInfo::Ping < 5000 ? "ok" : $ServerInfo::Ping;
      echo($phase SPC "found" SPC $ServerInfo::Name @ "," SPC $ServerInfo::PlayerCount @ "/" @ $ServerInfo::MaxPlayers
           SPC "players," SPC $ServerInfo::GameType @ "," SPC $ServerInfo::State @ ", ping" SPC %ping);
   }
   schedule(0, 0, nextPhase);
}

function nextPhase()
{
   $phase++;
   %server = "IP:127.0.0.1:" @ $serverPort;
   if ($phase == 1)
      querySingleServer(%server, 0);
   else if ($phase == 2)
   {
      $pref::Client::ServerFavoriteCount = 1;
      $Pref::Client::ServerFavorite0 = "My Hall" TAB %server;
      queryLanServers($masterPort, 0, "", "", 0, 255, 255, 0, 0, 0, 0);
   }
   else if ($phase == 3)
      queryMasterServer(0, "Pool", "Any", 1, 8, 4, 1, 2000, 0, 1);
   else
      quit();
}

if ($role $= "client")
   nextPhase();
// Never longer than a test may take.
schedule(170000, 0, quit);
