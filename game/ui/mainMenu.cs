// What the main menu does: the players' names and account pages kept in the
// preferences, one slot selected, and a game against the computer or online play started
// for the selected player.
// $pref::Player::loginURL[i] is the account page of slot i, where online play logs on.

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

// The selected player's name, saved with the others; "" (and the slot open for typing,
// with %hint shown) while the slot has none.
function MainMenu::namedPlayer(%this, %hint)
{
   %slot = "MainMenuSlot" @ ($pref::Player::current + 0);
   %name = %this.slotName($pref::Player::current + 0);
   if (%name $= "")
   {
      MainMenuHint.setText(%hint);
      echo("menu: a name is needed");
      %slot.setEdit();
      return "";
   }
   %slot.setText(%name);
   %this.savePlayers();
   return %name;
}

// %level: "easy", "normal" or "hard". A player without a name is asked to type one first.
function MainMenu::play(%this, %level)
{
   %name = %this.namedPlayer("Type your name, then choose a level.");
   if (%name $= "")
      return;
   // A log-on still under way would take the player away from the table.
   stopOnline();
   // The table wants the whole screen; ~ brings the console back over it.
   hideConsole();
   playAgainstComputer(%level, %name);
}

// Online play logs on through the selected player's account page.
function MainMenu::playOnline(%this)
{
   if (%this.namedPlayer("Type your name, then choose Play online.") $= "")
      return;
   %page = $pref::Player::loginURL[$pref::Player::current + 0];
   if (%page $= "")
   {
      MainMenuHint.setText("No account page for this player: set $pref::Player::loginURL" @
                           ($pref::Player::current + 0) @ " in " @ $MainMenu::playersFile @ ".");
      echo("menu: no account page");
      return;
   }
   hideConsole();
   startOnlineLogOn(%page);
}

// Back on the menu after online play, with why it ended (%reason, shown as plain text).
function MainMenu::showOnlineEnd(%this, %reason)
{
   Canvas.setContent(MainMenu);
   MainMenuHint.setText(%reason);
}
