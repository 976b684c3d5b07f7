// The styles of the game's own screens.

$GUI::fontCacheDirectory = "ui/fonts";

// Every profile starts from this one, and controls made without a profile use it: they
// are hit by the mouse (modal), and their text reads in every state over the dark
// screens: normal, under the mouse or pressed (HL), inactive (NA) and selected (SEL).
new GuiControlProfile(GuiDefaultProfile)
{
   modal = true;
   fontType = "DejaVu Sans";
   fontSize = 14;
   fontColor = "220 220 220";
   fontColorHL = "255 230 140";
   fontColorNA = "140 140 140";
   fontColorSEL = "255 255 255";
   cursorColor = "255 255 255";
   fillColor = "40 70 50";
   fillColorHL = "60 100 140";
   fillColorNA = "30 45 35";
   borderColor = "110 140 120";
   borderColorHL = "180 210 190";
   borderColorNA = "70 80 75";
   bevelColorHL = "120 160 130";
   bevelColorLL = "10 20 15";
};

new GuiControlProfile(MainScreenProfile : GuiDefaultProfile)
{
   opaque = true;
   fillColor = "16 40 24";
};

new GuiControlProfile(MainTitleProfile : GuiDefaultProfile)
{
   fontSize = 20;
   fontColor = "235 235 200";
   justify = "center";
};

// The console: a dark log in a fixed-pitch face over a lighter input line.
// A dialog's smaller lines.
new GuiControlProfile(DialogTextProfile : MainTitleProfile)
{
   fontSize = 14;
};

new GuiControlProfile(ConsoleDialogProfile : GuiDefaultProfile)
{
   modal = false;
};

new GuiControlProfile(ConsoleScrollProfile : GuiDefaultProfile)
{
   opaque = true;
   fillColor = "0 0 0 200";
   border = 1;
   borderColor = "90 90 90";
   bitmap = "ui/scrollBars";
};

new GuiControlProfile(ConsoleLogProfile : GuiDefaultProfile)
{
   fontType = "DejaVu Sans Mono";
   fontSize = 13;
   fontColor = "210 210 210";   // normal lines
   fontColorHL = "240 200 90";  // warnings
   fontColorNA = "255 110 100"; // errors
};

new GuiControlProfile(ConsoleEntryProfile : ConsoleLogProfile)
{
   opaque = true;
   fillColor = "40 40 40";
   fontColor = "255 255 255";
   fontColorHL = "120 170 255";
   border = 1;
   borderColor = "90 90 90";
   canKeyFocus = true;
   tab = true;
   modal = true;
   textOffset = "4 2";
};

// The pool controls' frames, cut from the bitmap arrays of pool/makePictures.py.
new GuiControlProfile(PoolDialogProfile : GuiDefaultProfile)
{
   bitmap = "pool/images/dialog";
};

// Controls that only show something: the mouse goes through them to what lies under.
new GuiControlProfile(PoolDisplayProfile : GuiDefaultProfile)
{
   modal = false;
};

new GuiControlProfile(ProfileSlotProfile : GuiDefaultProfile)
{
   bitmap = "pool/images/profileSlot";
   canKeyFocus = true;
};

new GuiControlProfile(MenuButtonProfile : GuiDefaultProfile)
{
   opaque = true;
   border = 1;
   justify = "center";
   fillColor = "30 60 42";
};

// The lobby: the table list writes its justification into its profile, so it has one of
// its own; the chat's lines and the members' names read on the dark panels.
new GuiControlProfile(LobbyTableListProfile : GuiDefaultProfile)
{
   fontColor = "230 230 230";
};

new GuiControlProfile(LobbyTextProfile : GuiDefaultProfile)
{
   modal = false;
   fontColor = "230 230 230";
};

new GuiControlProfile(LobbyEntryProfile : ConsoleEntryProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 14;
};

// The game chat's line at the table: only a click gives it the keys, which aim otherwise.
new GuiControlProfile(TableChatEntryProfile : LobbyEntryProfile)
{
   tab = false;
};
