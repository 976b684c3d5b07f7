// One end of ghosting between two programs of the test build:
//   ghostPeer.cs OWN_PORT server|client [PEER_PORT]
// The server makes 100 SimpleNetObjects ("o<k> r0"), starts ghosting once the client has
// connected, and then, every 16 ms for 300 rounds, gives a random tenth of them the text
// "o<k> r<round>". It prints each object's last text as a "final" line, and once the file
// "deleteHalf" appears it deletes the even ones and prints the ghost ids of the others as
// "kept" lines. The client prints what its ghosts get ("Got message: ...") and, every
// 250 ms, "ghosts" with the ghost ids it holds.
$role = $Game::argv[3];
$count = 100;
$rounds = 300;
$pref::Net::PacketRateToServer = 32;
$pref::Net::PacketRateToClient = 32;
$pref::Net::PacketSize = 450;
setNetPort($Game::argv[2]);

function TestNetConnection::onConnectionEstablished(%this, %isInitiator)
{
   echo("established" SPC %isInitiator);
   if (%isInitiator)
      reportGhosts(%this);
   else
   {
      $client = %this;
      %this.activateGhosting();
   }
}

function TestNetConnection::onConnectTimedOut(%this)
{
   echo("connect timed out");
   quit();
}

function TestNetConnection::onGhostAlwaysObjectsReceived(%this)
{
   schedule(16, 0, changeObjects, 1);
}

function changeObjects(%round)
{
   for (%n = 0; %n < $count / 10; %n++)
   {
      %k = getRandom($count - 1);
      $text[%k] = "o" @ %k @ " r" @ %round;
      $object[%k].setMessage($text[%k]);
   }
   if (%round < $rounds)
   {
      schedule(16, 0, changeObjects, %round + 1);
      return;
   }
   for (%k = 0; %k < $count; %k++)
      echo("final" SPC $text[%k]);
   waitToDeleteHalf();
}

function waitToDeleteHalf()
{
   if (!isFile("deleteHalf"))
   {
      schedule(100, 0, waitToDeleteHalf);
      return;
   }
   for (%k = 0; %k < $count; %k += 2)
      $object[%k].delete();
   for (%k = 1; %k < $count; %k += 2)
      echo("kept" SPC $client.getGhostID($object[%k]));
   echo("deleted");
}

function reportGhosts(%connection)
{
   %line = "ghosts";
   for (%i = 0; %i < %connection.getCount(); %i++)
      %line = %line SPC %connection.getObject(%i).getGhostID();
   echo(%line);
   schedule(250, 0, reportGhosts, %connection);
}

if ($role $= "server")
{
   for (%k = 0; %k < $count; %k++)
   {
      $object[%k] = new SimpleNetObject();
      $text[%k] = "o" @ %k @ " r0";
      $object[%k].setMessage($text[%k]);
   }
}
else
{
   $conn = new TestNetConnection();
   $conn.connect("IP:127.0.0.1:" @ $Game::argv[4]);
}
// Never longer than a test may take.
schedule(170000, 0, quit);
