#pragma once
// The online layer's share of the physics: run once per full step of every scene
// graph, so replays keep in step with the balls. The online layer installs it; until
// then (and while it has no manager) there is nothing to run.
namespace m2dOnlinePump
{
using Function = void (*)();
/// Null takes it out again.
void install(Function pump);
/// Runs the installed pump, if any.
void run();
} // namespace m2dOnlinePump
