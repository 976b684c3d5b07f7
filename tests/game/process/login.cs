// The login window scenario: the page's result logs on to the lobby with the page's
// token, host and port; the token itself is never printed.
function ruxOnPageLoaded() { echo("login: page loaded"); }
function ruxOnPageFailed() { echo("login: page failed"); }
function ruxOnAuthenticate(%result, %message, %host, %port, %token)
{
   echo("login: " @ %result @ " at " @ %host @ ":" @ %port);
   if (%result $= "SUCCESS")
      ruxLogOn(%token, %host, %port);
}
function ruxOnLobbyConnect(%success) { echo("login: lobby connect " @ %success); }
function ruxOnLobbyJoin(%name, %flags, %number) { echo("login: in the lobby as " @ %name); }

// A picture of the frame without the console dialog over it.
function loginShot(%file)
{
   Canvas.popDialog(ConsoleDlg);
   screenShot(%file, "PNG");
   showConsole();
   echo("login: shot " @ %file);
}
