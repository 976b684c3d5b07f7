#pragma once
// One node of a scene graph's process list: a ring threaded through the scene
// objects, whose head node belongs to the graph. A node in no ring points to itself.
class m2dSceneObject;

struct m2dSceneLink
{
   m2dSceneLink* prev;
   m2dSceneLink* next;
   m2dSceneObject* const object; ///< null for a graph's head node

   explicit m2dSceneLink(m2dSceneObject* owner = nullptr) : prev(this), next(this), object(owner) {}
   m2dSceneLink(const m2dSceneLink&) = delete;
   m2dSceneLink& operator=(const m2dSceneLink&) = delete;

   bool isLinked() const { return next != this; }
   /// Links this node in front of `at` (before the head: at the end of the ring).
   void linkBefore(m2dSceneLink& at)
   {
      prev = at.prev;
      next = &at;
      at.prev->next = this;
      at.prev = this;
   }
   void unlink()
   {
      prev->next = next;
      next->prev = prev;
      prev = next = this;
   }
};
