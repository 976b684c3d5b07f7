// The table list scenario: once the lobby lists both tables, and the one where two play
// names both, the list is shown in a scroll view at (200, 150) of the main screen, and
// the window point of every Play Here button is printed, in the list's order, for the
// pointer to go to.
function thisIsCalledFromCodeToo(%id) { echo("tableList: play here " @ %id); }
function ruxOnLobbyConnect(%success)
{
   echo("tableList: lobby connect " @ %success);
   if (%success)
      showTablesOnceListed();
}

new GuiControlProfile(TableViewProfile : ConsoleScrollProfile)
{
   border = 0;
};
new GuiControlProfile(TableListProfile : GuiDefaultProfile)
{
   fontColor = "128 128 128";
};

// Waits for the lobby's two tables, asking again every 200 ms.
function showTablesOnceListed()
{
   ruxRefreshLobby();
   %full = 0;
   for (%i = 0; %i < ruxLobbyObj.getCount(); %i++)
      if (ruxLobbyObj.getObject(%i).nameLeft !$= "" && ruxLobbyObj.getObject(%i).nameRight !$= "")
         %full++;
   if (ruxLobbyObj.getCount() != 2 || %full != 1)
   {
      schedule(200, 0, showTablesOnceListed);
      return;
   }
   Canvas.setContent(MainScreen);
   MainScreen.add(new GuiScrollCtrl(LobbyTableView) {
      profile = TableViewProfile;
      position = "200 150";
      extent = "400 300";
      hScrollBar = "alwaysOff";
      vScrollBar = "dynamic";
      new GuiPoolTableListCtrl(LobbyTableList) {
         profile = TableListProfile;
         btnProfile = MenuButtonProfile;
      };
   });
   for (%i = 0; %i < LobbyTableList.getCount(); %i++)
   {
      %button = LobbyTableList.getObject(%i);
      %centre = windowPoint(%button, getWord(%button.getExtent(), 0) / 2, getWord(%button.getExtent(), 1) / 2);
      echo("tableList: button " @ %centre);
   }
   echo("tableList: shown");
}

// The window point of a control's point (%x, %y).
function windowPoint(%control, %x, %y)
{
   while (isObject(%control) && %control != Canvas.getId())
   {
      %x += getWord(%control.getPosition(), 0);
      %y += getWord(%control.getPosition(), 1);
      %control = %control.getGroup();
   }
   return mFloor(%x) SPC mFloor(%y);
}

// A picture of the frame without the console dialog over it.
function tableListShot(%file)
{
   Canvas.popDialog(ConsoleDlg);
   screenShot(%file, "PNG");
   showConsole();
   echo("tableList: shot " @ %file);
}
