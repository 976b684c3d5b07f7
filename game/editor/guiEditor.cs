// The GUI editor's screen and tool windows.
//
//   GuiEdit(%gui, %fileName)  opens the editor on a GUI (a name or an id); the GUI is
//                             shown at the same origin under the editor control, with
//                             rulers, a control tree, an inspector, a class drop-down for
//                             new controls and a menu bar. %fileName is where File > Save
//                             writes (File > Save As asks for another).
//   F10 (or GuiEditClose())   closes the editor and gives the GUI back to the canvas.
//
// Profiles the tools need are made here unless the game already has them.

$GuiEditor::clipboardFile = "editor/guiClipboard.gui";
// Images beside this file (made by ui/makeImages.py).
$GuiEditor::images = expandFilename("./ui/");
if ($GuiEditor::fontType $= "")
   $GuiEditor::fontType = "DejaVu Sans";
if ($GuiEditor::fontSize $= "")
   $GuiEditor::fontSize = 14;

//------------------------------------------------------------------------------
// Profiles

function GuiEditor::makeProfile(%name, %fill, %border, %modal, %bitmap)
{
   if (isObject(%name))
      return;
   %profile = new GuiControlProfile(%name);
   %profile.fontType = $GuiEditor::fontType;
   %profile.fontSize = $GuiEditor::fontSize;
   // Every state's colours: nothing is taken over from the game's own default profile.
   %profile.fontColor = "0 0 0 255";
   %profile.fontColorHL = "32 100 200 255";
   %profile.fontColorNA = "128 128 128 255";
   %profile.fontColorSEL = "0 0 0 255";
   %profile.cursorColor = "0 0 0 255";
   %profile.fillColor = %fill;
   %profile.fillColorHL = "180 200 230 255";
   %profile.fillColorNA = "200 200 200 255";
   %profile.opaque = %fill !$= "";
   %profile.border = %border;
   %profile.borderColor = "100 100 100 255";
   %profile.borderColorHL = "60 60 60 255";
   %profile.borderColorNA = "160 160 160 255";
   %profile.bevelColorHL = "255 255 255 255";
   %profile.bevelColorLL = "80 80 80 255";
   %profile.modal = %modal;
   %profile.canKeyFocus = true;
   %profile.tab = false;
   if (%bitmap !$= "")
      %profile.bitmap = $GuiEditor::images @ %bitmap;
}

function GuiEditor::makeProfiles()
{
   GuiEditor::makeProfile(GuiDefaultProfile, "", 0, true);
   // The editor control itself: hit by the mouse and given keys whatever the game's
   // default profile says.
   GuiEditor::makeProfile(GuiEditorProfile, "", 0, true);
   GuiEditor::makeProfile(GuiEditorPanelProfile, "220 220 220 255", 1, true);
   GuiEditor::makeProfile(GuiMenuBarProfile, "230 230 230 255", 0, true, "menuBar");
   GuiEditor::makeProfile(GuiButtonProfile, "200 200 200 255", 1, true);
   GuiEditor::makeProfile(GuiTextProfile, "", 0, true);
   GuiEditor::makeProfile(GuiTextEditProfile, "255 255 255 255", 1, true);
   GuiEditor::makeProfile(GuiInspectorTextEditProfile, "255 255 255 255", 1, true);
   GuiEditor::makeProfile(GuiCheckBoxProfile, "", 0, true);
   // Its list scrolls with the same bars as the tool windows.
   GuiEditor::makeProfile(GuiPopUpMenuProfile, "255 255 255 255", 1, true, "scrollBars");
   GuiEditor::makeProfile(GuiPaneProfile, "210 210 210 255", 0, true);
   GuiEditor::makeProfile(GuiScrollProfile, "240 240 240 255", 1, true, "scrollBars");
   GuiEditor::makeProfile(GuiTreeViewProfile, "", 0, true, "treeView");
}

//------------------------------------------------------------------------------
// The editor screen

function GuiEditor::buildScreen()
{
   if (isObject(GuiEditorGui))
      return;
   new GuiControl(GuiEditorGui) {
      profile = GuiEditorPanelProfile;
      position = "0 0";
      extent = "800 600";

      new GuiMenuBar(GuiEditorMenuBar) {
         profile = GuiMenuBarProfile;
         position = "0 0";
         extent = "800 20";
         horizSizing = "width";
      };
      new GuiEditorRuler(GuiEditorTopRuler) {
         position = "20 20";
         extent = "560 20";
         refCtrl = "GuiEditorScroll";
      };
      new GuiEditorRuler(GuiEditorLeftRuler) {
         position = "0 40";
         extent = "20 560";
         refCtrl = "GuiEditorScroll";
      };
      new GuiScrollCtrl(GuiEditorScroll) {
         profile = GuiScrollProfile;
         position = "20 40";
         extent = "560 560";
         hScrollBar = "dynamic";
         vScrollBar = "dynamic";

         new GuiControl(GuiEditorRegion) {
            profile = GuiDefaultProfile;
            position = "0 0";
            extent = "800 600";
         };
      };
      new GuiControlListPopUp(GuiEditorClassPopUp) {
         profile = GuiPopUpMenuProfile;
         position = "584 22";
         extent = "212 18";
         text = "New control...";
      };
      new GuiScrollCtrl(GuiEditorTreeScroll) {
         profile = GuiScrollProfile;
         position = "580 44";
         extent = "220 240";
         hScrollBar = "dynamic";
         vScrollBar = "dynamic";

         new GuiTreeViewCtrl(GuiEditorTree) {
            profile = GuiTreeViewProfile;
            position = "0 0";
            extent = "200 240";
         };
      };
      new GuiScrollCtrl(GuiEditorInspectorScroll) {
         profile = GuiScrollProfile;
         position = "580 288";
         extent = "220 280";
         hScrollBar = "alwaysOff";
         vScrollBar = "dynamic";

         new GuiInspector(GuiEditorInspector) {
            profile = GuiDefaultProfile;
            position = "0 0";
            extent = "200 280";
         };
      };
      new GuiTextEditCtrl(GuiEditorInspectName) {
         profile = GuiTextEditProfile;
         position = "584 574";
         extent = "140 20";
      };
      new GuiButtonCtrl(GuiEditorInspectApply) {
         profile = GuiButtonProfile;
         position = "728 574";
         extent = "68 20";
         text = "Apply";
         command = "GuiEditorInspector.apply(GuiEditorInspectName.getValue());";
      };
      // Closes the editor from anywhere on its screen.
      new GuiControl(GuiEditorCloseKey) {
         profile = GuiDefaultProfile;
         position = "0 0";
         extent = "1 1";
         accelerator = "f10";
         command = "GuiEditClose();";
      };
   };
   // A plain control starts inactive, and an inactive one ignores its accelerator.
   GuiEditorCloseKey.setActive(true);
   GuiEditor::buildMenus();
}

function GuiEditor::buildMenus()
{
   %bar = GuiEditorMenuBar;
   %bar.clearMenus();
   %bar.addMenu("File", 1);
   %bar.addMenuItem("File", "Open...", 1, "ctrl o");
   %bar.addMenuItem("File", "Save", 2, "ctrl s");
   %bar.addMenuItem("File", "Save As...", 3);
   %bar.addMenuItem("File", "-", 4);
   %bar.addMenuItem("File", "Close", 5);
   %bar.addMenu("Edit", 2);
   %bar.addMenuItem("Edit", "Copy", 1, "ctrl c");
   %bar.addMenuItem("Edit", "Paste", 2, "ctrl v");
   %bar.addMenuItem("Edit", "Delete", 3);
   %bar.addMenuItem("Edit", "-", 4);
   %bar.addMenuItem("Edit", "Select All", 5, "ctrl a");
   %bar.addMenu("Layout", 3);
   %bar.addMenuItem("Layout", "Align Left", 0);
   %bar.addMenuItem("Layout", "Align Center", 1);
   %bar.addMenuItem("Layout", "Align Right", 2);
   %bar.addMenuItem("Layout", "Align Top", 3);
   %bar.addMenuItem("Layout", "Align Bottom", 4);
   %bar.addMenuItem("Layout", "Space Vertically", 5);
   %bar.addMenuItem("Layout", "Space Horizontally", 6);
   %bar.addMenuItem("Layout", "-", 7);
   %bar.addMenuItem("Layout", "Bring to Front", 8);
   %bar.addMenuItem("Layout", "Send to Back", 9);
}

//------------------------------------------------------------------------------
// Opening and closing

function GuiEdit(%gui, %fileName)
{
   if (!isObject(%gui))
   {
      error("GuiEdit: no GUI named " @ %gui);
      return;
   }
   %gui = nameToID(%gui);
   if (isObject(GuiEditor))
      GuiEditClose();
   GuiEditor::makeProfiles();
   GuiEditor::buildScreen();
   $GuiEditor::content = %gui;
   $GuiEditor::fileName = %fileName;
   $GuiEditor::previousContent = Canvas.getContent();

   // The GUI and the editor share one origin: the editor lies over the GUI, which
   // keeps its own position.
   %right = getWord(%gui.position, 0) + getWord(%gui.extent, 0);
   %bottom = getWord(%gui.position, 1) + getWord(%gui.extent, 1);
   GuiEditorRegion.resize(0, 0, %right, %bottom);
   GuiEditorRegion.add(%gui);
   new GuiEditCtrl(GuiEditor) {
      profile = GuiEditorProfile;
      position = %gui.position;
      extent = %gui.extent;
   };
   GuiEditorRegion.add(GuiEditor);
   Canvas.setContent(GuiEditorGui);
   GuiEditor.setRoot(%gui);
   GuiEditorTree.open(%gui);
   // The GUI's controls are listed from the next frame on.
   GuiEditorTree.expandItem(GuiEditorTree.getFirstRootItem());
   GuiEditorInspector.inspect(%gui);
   GuiEditorInspectName.setValue(%gui.getName());
}

function GuiEditClose()
{
   if (!isObject(GuiEditor))
      return;
   %gui = $GuiEditor::content;
   GuiEditor.delete();
   if (isObject(%gui))
      Canvas.setContent(%gui);
   else if (isObject($GuiEditor::previousContent))
      Canvas.setContent($GuiEditor::previousContent);
   $GuiEditor::content = "";
}

//------------------------------------------------------------------------------
// The editor's callbacks feed the tools

function GuiEditor::onSelect(%this, %ctrl)
{
   GuiEditor::inspect(%ctrl);
}

// A selection made in the editor ends the tree's, unless the tree itself made it.
function GuiEditor::onClearSelected(%this)
{
   if (!$GuiEditor::treeSelecting)
      GuiEditorTree.clearSelection();
}

function GuiEditor::onAddSelected(%this, %ctrl)
{
   if (!$GuiEditor::treeSelecting)
      GuiEditorTree.clearSelection();
}

function GuiEditor::onDelete(%this)
{
   GuiEditor::inspect($GuiEditor::content);
}

function GuiEditor::inspect(%obj)
{
   if (!isObject(%obj))
      return;
   GuiEditorInspector.inspect(%obj);
   GuiEditorInspectName.setValue(%obj.getName());
}

// Every object shows the editor's one icon.
function GuiEditorTree::onDefineIcons(%this)
{
   %icon = $GuiEditor::images @ "icon";
   %list = %icon;
   for (%i = 1; %i < 32; %i++)
      %list = %list @ ":" @ %icon;
   %this.buildIconTable(%list);
   return true;
}

function GuiEditorTree::onSelect(%this, %obj)
{
   $GuiEditor::treeSelecting = true;
   if (isObject(%obj) && isObject(GuiEditor))
      GuiEditor.select(%obj);
   $GuiEditor::treeSelecting = false;
   GuiEditor::inspect(%obj);
}

// New controls: the class list holds only creatable control classes.
function GuiEditorClassPopUp::onSelect(%this, %id, %className)
{
   %this.setText("New control...");
   if (!isObject(GuiEditor))
      return;
   %ctrl = new (%className)();
   if (isObject(%ctrl))
   {
      GuiEditor.addNewCtrl(%ctrl);
      GuiEditor::inspect(%ctrl);
   }
}

// The inspector's "Add..." button: a new dynamic field named by the user.
function GuiEditorInspector::addDynamicField(%this, %obj)
{
   GuiEditor::prompt("New field name:", "", "GuiEditor::addField(" @ nameToID(%obj) @ ", %text);");
}

function GuiEditor::addField(%obj, %name)
{
   // The name goes into script text: only a plain identifier is accepted.
   if (!GuiEditor::isIdentifier(%name) || !isObject(%obj))
   {
      error("GuiEditor: a field name is letters, digits and _: " @ %name);
      return;
   }
   eval(%obj @ "." @ %name @ " = 1;");
   GuiEditorInspector.inspect(%obj);
}

function GuiEditor::isIdentifier(%text)
{
   %length = strlen(%text);
   if (%length == 0 || strpos("0123456789", getSubStr(%text, 0, 1)) >= 0)
      return false;
   for (%i = 0; %i < %length; %i++)
   {
      if (strpos("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", getSubStr(%text, %i, 1)) < 0)
         return false;
   }
   return true;
}

//------------------------------------------------------------------------------
// Menus

function GuiEditorMenuBar::onMenuItemSelect(%this, %menuId, %menu, %itemId, %item)
{
   switch$ (%menu)
   {
   case "File":
      switch (%itemId)
      {
      case 1: GuiEditor::prompt("Open GUI file:", $GuiEditor::fileName, "GuiEditor::open(%text);");
      case 2: GuiEditor::save($GuiEditor::fileName);
      case 3: GuiEditor::prompt("Save GUI as:", $GuiEditor::fileName, "GuiEditor::save(%text);");
      case 5: GuiEditClose();
      }
   case "Edit":
      switch (%itemId)
      {
      case 1: GuiEditor.saveSelection($GuiEditor::clipboardFile);
      case 2: GuiEditor.loadSelection($GuiEditor::clipboardFile);
      case 3: GuiEditor.deleteSelection();
      case 5: GuiEditor.selectAll();
      }
   case "Layout":
      if (%itemId <= 6)
         GuiEditor.justify(%itemId);
      else if (%itemId == 8)
         GuiEditor.bringToFront();
      else if (%itemId == 9)
         GuiEditor.pushToBack();
   }
}

function GuiEditor::save(%fileName)
{
   %gui = $GuiEditor::content;
   if (%fileName $= "" || !isObject(%gui))
   {
      GuiEditor::prompt("Save GUI as:", "", "GuiEditor::save(%text);");
      return;
   }
   if (%gui.save(%fileName))
      $GuiEditor::fileName = %fileName;
   else
      error("GuiEditor: could not save " @ %fileName);
}

// Executes a GUI file and edits the GUI it made: the control it names in $guiContent,
// else the last control it made outside any other control (what Save writes). A file
// that makes no GUI leaves none of its objects behind.
function GuiEditor::open(%fileName)
{
   if (!isFile(%fileName))
   {
      error("GuiEditor: no file " @ %fileName);
      return;
   }
   %before = GuiEditor::nextObjectId();
   $guiContent = "";
   exec(%fileName);
   %after = GuiEditor::nextObjectId();
   %gui = "";
   if (isObject($guiContent) && $guiContent.isMemberOfClass("GuiControl"))
      %gui = nameToID($guiContent);
   for (%id = %after - 1; %gui $= "" && %id > %before; %id--)
   {
      if (isObject(%id) && %id.isMemberOfClass("GuiControl") && !GuiEditor::isChildControl(%id))
         %gui = %id;
   }
   if (%gui !$= "")
   {
      GuiEdit(%gui, %fileName);
      return;
   }
   for (%id = %before + 1; %id < %after; %id++)
   {
      if (isObject(%id))
         %id.delete();
   }
   error("GuiEditor: " @ %fileName @ " makes no GUI");
}

// The id the next object will get (ids only grow).
function GuiEditor::nextObjectId()
{
   %marker = new ScriptObject();
   %id = %marker.getId();
   %marker.delete();
   return %id;
}

function GuiEditor::isChildControl(%obj)
{
   %parent = %obj.getGroup();
   return isObject(%parent) && %parent.isMemberOfClass("GuiControl");
}

//------------------------------------------------------------------------------
// A one-line prompt: %onOk is script run with %text holding the entered text.

function GuiEditor::prompt(%label, %text, %onOk)
{
   if (!isObject(GuiEditorPrompt))
   {
      new GuiControl(GuiEditorPrompt) {
         profile = GuiDefaultProfile;
         position = "0 0";
         extent = "800 600";

         new GuiControl() {
            profile = GuiEditorPanelProfile;
            position = "250 250";
            extent = "300 80";

            new GuiTextCtrl(GuiEditorPromptLabel) {
               profile = GuiTextProfile;
               position = "10 6";
               extent = "280 18";
            };
            new GuiTextEditCtrl(GuiEditorPromptText) {
               profile = GuiTextEditProfile;
               position = "10 28";
               extent = "280 20";
               altCommand = "GuiEditor::promptDone(true);";
            };
            new GuiButtonCtrl() {
               profile = GuiButtonProfile;
               position = "150 54";
               extent = "66 20";
               text = "OK";
               command = "GuiEditor::promptDone(true);";
            };
            new GuiButtonCtrl() {
               profile = GuiButtonProfile;
               position = "224 54";
               extent = "66 20";
               text = "Cancel";
               command = "GuiEditor::promptDone(false);";
            };
         };
      };
   }
   GuiEditorPromptLabel.setText(%label);
   GuiEditorPromptText.setValue(%text);
   $GuiEditor::promptAction = %onOk;
   Canvas.pushDialog(GuiEditorPrompt);
   GuiEditorPromptText.makeFirstResponder(true);
}

function GuiEditor::promptDone(%ok)
{
   %text = GuiEditorPromptText.getValue();
   Canvas.popDialog(GuiEditorPrompt);
   if (%ok)
      GuiEditor::runPromptAction(%text);
}

// The action is text this file wrote; the entered text reaches it only as a value.
function GuiEditor::runPromptAction(%text)
{
   $GuiEditor::promptText = %text;
   eval(strreplace($GuiEditor::promptAction, "%text", "$GuiEditor::promptText"));
}
