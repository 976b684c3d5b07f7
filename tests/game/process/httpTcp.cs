// A page fetched over HTTP, then lines echoed over TCP, from the peers of netPeers.py
// (their ports are the arguments after this script's name).
$httpPort = $Game::argv[2];
$tcpPort = $Game::argv[3];

function Page::onLine(%this, %line)
{
   echo("page: " @ %line);
}
function Page::onDisconnect(%this)
{
   echo("page done");
   %this.delete();
   new TCPObject(Echo);
   Echo.connect("127.0.0.1:" @ $tcpPort);
}

function Page::onConnectFailed(%this)
{
   echo("page: no connection");
   quit();
}

function Echo::onConnected(%this)
{
   echo("echo connected");
}
function Echo::onLine(%this, %line)
{
   echo("echo heard: " @ %line);
   %this.send("echo:" @ %line @ "\n");
}
function Echo::onDisconnect(%this)
{
   echo("echo done");
   %this.delete();
   quit();
}

new HTTPObject(Page);
Page.get("127.0.0.1:" @ $httpPort, "/page", "table=1&seat=2");
// Should a peer never answer, the program still ends (and the test fails on the output).
schedule(30000, 0, "quit");
