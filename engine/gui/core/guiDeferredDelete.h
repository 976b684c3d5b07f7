#pragma once
// Deferred freeing: objects deleted while the GUI walks its tree or handles an event or
// a frame leave the tree and are unregistered at once, but their memory (and that of
// their children) is freed only when the outermost walk, event or frame is over, so
// callers further up the stack never touch freed memory.
class SimObject;

namespace GuiDeferredDelete
{
/// Open while it lives; scopes nest.
class Scope
{
public:
   Scope();
   ~Scope();
   Scope(const Scope&) = delete;
   Scope& operator=(const Scope&) = delete;
};

/// True while a scope is open.
bool isOpen();
/// Keeps an unregistered object until the outermost scope closes, then deletes it.
void park(SimObject* object);
} // namespace GuiDeferredDelete
