#pragma once
// The documentation dump of registered classes and functions (printed to the console).

namespace Con
{
/// "namespace Global { ... };" with the functions of the package layers below the
/// global namespace.
void dumpFunctions();
/// Every named namespace as a class with its functions and registered fields.
void dumpClasses();
}
