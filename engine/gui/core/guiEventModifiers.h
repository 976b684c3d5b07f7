#pragma once
// The modifier bits of mouse events as script sees them.

/// Sets the $EventModifier:: variables (LSHIFT, RSHIFT, SHIFT, LCTRL, RCTRL, CTRL,
/// LALT, RALT, ALT) to the input records' modifier bits.
void publishEventModifierVariables();
