#pragma once
// What controls need of the awake GUI editor: the container new controls go into and
// the selection that a click in edit mode replaces. The editor sets the two globals
// while it is awake.
class GuiControl;

class GuiEditorHooks
{
public:
   virtual ~GuiEditorHooks() = default;
   /// The container whose children the editor picks; null means the content control.
   virtual GuiControl* getCurrentAddSet() = 0;
   virtual void replaceSelection(GuiControl* control) = 0;
};

/// True while a GUI editor is awake.
extern bool gGuiEditorAwake;
/// The awake GUI editor, or null.
extern GuiEditorHooks* gAwakeGuiEditor;
