// One end of a file download between two programs of the test build, each in a folder of
// its own:
//   downloadPeer.cs OWN_PORT server|client [PEER_PORT]
// The server makes a ghost-always TestSoundNetObject whose sound, "sounds/peer.wav", only
// its own folder holds, and starts ghosting once the client has connected. The client's
// ghost misses the file, downloads it (printing "progress" lines as chunks arrive) and
// registers with it; the server then prints "Ghost Always objects received.".
$role = $Game::argv[3];
$pref::Net::PacketRateToServer = 32;
$pref::Net::PacketRateToClient = 32;
$pref::Net::PacketSize = 450;
setNetPort($Game::argv[2]);

function TestNetConnection::onConnectionEstablished(%this, %isInitiator)
{
   echo("established" SPC %isInitiator);
   if (!%isInitiator)
      %this.activateGhosting();
}

function TestNetConnection::onConnectTimedOut(%this)
{
   echo("connect timed out");
   quit();
}

function onFileChunkReceived(%file, %received, %size)
{
   echo("progress" SPC %file SPC %received SPC %size);
}

if ($role $= "server")
   new TestSoundNetObject(PeerSound) { soundFiles = "sounds/peer.wav"; };
else
{
   $conn = new TestNetConnection();
   $conn.connect("IP:127.0.0.1:" @ $Game::argv[4]);
}
// Never longer than a test may take.
schedule(170000, 0, quit);
