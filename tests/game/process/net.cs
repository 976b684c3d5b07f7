// The rate preferences clamped by a connection, an in-process connection that a plain
// NetConnection cannot make, and msg to something that is no connection.
$pref::Net::PacketRateToServer = 0;
$pref::Net::PacketRateToClient = 100;
$pref::Net::PacketSize = 1000;
$conn = new NetConnection();
$conn.checkMaxRate();
echo("prefs" SPC $pref::Net::PacketRateToServer SPC $pref::Net::PacketRateToClient SPC $pref::Net::PacketSize);
$pref::Net::PacketRateToClient = 0;
$conn.checkMaxRate();
echo("to client" SPC $pref::Net::PacketRateToClient);
echo("ping" SPC $conn.getPing() SPC "loss" SPC $conn.getPacketLoss());
echo("connectLocal" SPC $conn.connectLocal());
echo("left" SPC isObject($conn) SPC isObject(LocalClientConnection));
$other = new ScriptObject();
msg($other, "not sent");
msg(RootGroup, "not sent");
msg(0, "not sent");
echo("done");
quit();
