#pragma once
// Deferred freeing: objects deleted while a caller walks a tree or a list of objects
// (the GUI handling an event or a frame, a scene stepping) leave it and are
// unregistered at once, but their memory (and that of their children) is freed only
// when the outermost scope is over, so callers further up the stack never touch freed
// memory.
class SimObject;

namespace SimDeferredDelete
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
} // namespace SimDeferredDelete
