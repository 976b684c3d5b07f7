#pragma once
// How sound file names tell their kind: by their extension, in any letter case.

/// True when the name is longer than 3 characters and ends in the extension (".wav").
bool hasSoundExtension(const char* name, const char* extension);
