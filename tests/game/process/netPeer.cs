// One end of a connection between two programs of the test build:
//   netPeer.cs OWN_PORT client|server COUNT [PEER_PORT] [fast] [COMMANDS]
// binds its port, connects to the peer's port (client) or waits for it (server), and once
// connected sends COUNT messages ("client-0", ...), which the other end prints as RMSG
// lines, then COMMANDS remote commands, which it prints as RCMD lines ("0 from the
// client", ...). "fast" raises the rate preferences to their maximum ("-" skips an argument).
$role = $Game::argv[3];
$count = $Game::argv[4];
$commands = $Game::argv[7];
if ($Game::argv[6] $= "fast")
{
   $pref::Net::PacketRateToServer = 32;
   $pref::Net::PacketRateToClient = 32;
   $pref::Net::PacketSize = 450;
}
setNetPort($Game::argv[2]);

function TestNetConnection::onConnectionEstablished(%this, %isInitiator)
{
   echo("established" SPC %isInitiator);
   for (%i = 0; %i < $count; %i++)
      msg(%this, $role @ "-" @ %i);
   for (%i = 0; %i < $commands; %i++)
   {
      if (%isInitiator)
         commandToServer('Note', '%1 from the client', %i);
      else
         commandToClient(%this, 'Note', '%1 from the server', %i);
   }
}

function serverCmdNote(%client, %text)
{
   echo("RCMD" SPC detag(%text));
}

function clientCmdNote(%text)
{
   echo("RCMD" SPC detag(%text));
}

function TestNetConnection::onConnectTimedOut(%this)
{
   echo("connect timed out");
   quit();
}

if ($role $= "client")
{
   $conn = new TestNetConnection();
   $conn.connect("IP:127.0.0.1:" @ $Game::argv[5]);
}
// Never longer than a test may take.
schedule(170000, 0, quit);
