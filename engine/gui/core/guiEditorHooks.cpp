/*
 * Defines the shared editor state, which starts with no editor awake.
 */
#include "gui/core/guiEditorHooks.h"

bool gGuiEditorAwake = false;
GuiEditorHooks* gAwakeGuiEditor = nullptr;
