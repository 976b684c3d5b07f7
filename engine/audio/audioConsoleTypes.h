#pragma once
// The console types of fields that name sound datablocks: "AudioDescriptionPtr" (32)
// and "AudioProfilePtr" (33). Such a field is a SimObjectPtr of the class (pointer
// sized), so a datablock that a script deletes leaves it empty instead of dangling.
// Set by name or path; read back as the datablock's name.

namespace Audio
{
/// Registers both types; part of the start-up that registers the GUI's types.
void registerConsoleTypes();
} // namespace Audio
