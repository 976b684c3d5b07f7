#pragma once
// The online layer's share of the physics: run once per full step of every scene
// graph, handed the graph that stepped, so that the online layer counts the steps of
// the table it plays on alone (a window steps other scenes too) and replays keep in
// step with the balls. The online layer installs it; until then there is nothing to run.
class m2dSceneGraph;

namespace m2dOnlinePump
{
using Function = void (*)(m2dSceneGraph& graph);
/// Null takes it out again.
void install(Function pump);
/// Runs the installed pump, if any, for the graph that made a full step.
void run(m2dSceneGraph& graph);
} // namespace m2dOnlinePump
