// What the main menu does: the players' names kept in the preferences, one slot
// selected, and a game against the computer started for the selected player.

$MainMenu::slotCount = 4;
$MainMenu::playersFile = "prefs/players.cs";

if (isFile($MainMenu::playersFile))
   exec($MainMenu::playersFile);

function MainMenu::onWake(%this)
{
   MainMenuHint.setText("");
   for (%i = 0; %i < $MainMenu::slotCount; %i++)
   {
      %slot = "MainMenuSlot" @ %i;
      if ($pref::Player::name[%i] $= "")
         %slot.setEmpty(true);
      else
         %slot.setText($pref::Player::name[%i]);
   }
   ("MainMenuSlot" @ ($pref::Player::current + 0)).setSelected();
}

// Every slot of the menu keeps its index; the selected one is the current player.
function GuiProfileEditCtrl::onSelect(%this)
{
   if (%this.slotIndex !$= "")
      $pref::Player::current = %this.slotIndex;
}

// The name in a slot: what was typed into it, "" while it shows "[New User]".
function MainMenu::slotName(%this, %index)
{
   %text = trim(("MainMenuSlot" @ %index).getText());
   return %text $= "[New User]" ? "" : %text;
}

function MainMenu::savePlayers(%this)
{
   for (%i = 0; %i < $MainMenu::slotCount; %i++)
      $pref::Player::name[%i] = %this.slotName(%i);
   export("$pref::Player::*", $MainMenu::playersFile);
}

// %level: "easy", "normal" or "hard". A player without a name is asked to type one first.
function MainMenu::play(%this, %level)
{
   %slot = "MainMenuSlot" @ ($pref::Player::current + 0);
   %name = %this.slotName($pref::Player::current + 0);
   if (%name $= "")
   {
      MainMenuHint.setText("Type your name, then choose a level.");
      echo("menu: a name is needed");
      %slot.setEdit();
      return;
   }
   %slot.setText(%name);
   %this.savePlayers();
   // The table wants the whole screen; ~ brings the console back over it.
   hideConsole();
   playAgainstComputer(%level, %name);
}
