// Online play's connection: the log-on through the player's account page in the login
// window, the lobby it leads to, and the way back to the menu when it ends. The login
// window and the online manager report through the ruxOn... functions below.

// "logon" while the login window waits for the page's result, "connecting" while the
// lobby is reached, "lobby" from then on, "" when not online.
$Online::state = "";

function startOnlineLogOn(%page)
{
   $ruxLoginURL = %page;
   ruxCreateNet();
   clearLobby();
   $Online::state = "logon";
   echo("online: logging on");
   ruxShowBrowser();
}

function ruxOnPageFailed()
{
   endOnline("The account page cannot be opened.");
}

// The page's result; the token goes to the lobby and nowhere else.
function ruxOnAuthenticate(%result, %message, %host, %port, %token)
{
   if ($Online::state !$= "logon")
      return;
   if (%result !$= "SUCCESS")
   {
      // The page's words are shown as plain text, cut to a line.
      %shown = StripMLControlChars(%message);
      endOnline(%shown !$= "" ? %shown : "The log-on failed (" @ StripMLControlChars(%result) @ ").");
      return;
   }
   $Online::state = "connecting";
   ruxHideBrowser();
   ruxLogOn(%token, %host, %port);
}

function ruxOnLobbyConnect(%success)
{
   if ($Online::state $= "")
      return;
   if (!%success)
   {
      endOnline("The lobby cannot be reached.");
      return;
   }
   $Online::state = "lobby";
   echo("online: in the lobby");
   showLobby();
}

function ruxOnServerQuit()
{
   onlineEnded("The server closed the connection.");
}

function ruxOnDisconnected(%reason)
{
   onlineEnded(%reason);
}

// The connection is gone: a match being played stops, and the menu says why.
function onlineEnded(%reason)
{
   if ($Online::state $= "")
      return;
   onlineConnectionLost(%reason);
   endOnline(%reason);
}

// Back on the menu with %reason.
function endOnline(%reason)
{
   echo("online: ended: " @ %reason);
   stopOnline();
   MainMenu.showOnlineEnd(%reason);
}

// Online play stops here, the login window closed. The manager, which may be reporting
// the end right now, is destroyed once its report is over, unless online play started
// again in the meantime.
function stopOnline()
{
   if ($Online::state $= "")
      return;
   $Online::state = "";
   ruxHideBrowser();
   schedule(0, 0, dropEndedOnline);
}

function dropEndedOnline()
{
   if ($Online::state $= "")
      ruxDestroyNet();
}
