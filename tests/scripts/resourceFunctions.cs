// The resource manager's and the packet log's script functions.
function modPaths()
{
   echo("[" @ getModPaths() @ "]" SPC $Pref::ResourceManager::excludedDirectories);
   setModPaths(";scripts;;");
   echo(getModPaths());
   setModPaths("scripts;missingMod");
   echo(getModPaths());
   purgeResources();
   DNetSetLogging(true);
   DNetSetLogging(false);
}

function usageTexts()
{
   setModPaths();
   getModPaths("extra");
   purgeResources("extra");
   DNetSetLogging();
   echo("done");
}

modPaths();
usageTexts();
