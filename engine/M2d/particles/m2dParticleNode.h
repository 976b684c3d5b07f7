#pragma once
// One particle of an emitter: where it is, how it moves, turns, grows and fades, and
// the values it drew at birth that its emitter's life curves scale.
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/scene/m2dVector.h"

struct m2dParticleNode
{
   m2dParticleNode* previous = nullptr;
   m2dParticleNode* next = nullptr;
   F32 life = 0.0f;
   F32 age = 0.0f;
   /// World position, or relative to the effect when the emitter attaches positions.
   m2dVector position;
   m2dVector velocity;
   /// Degrees.
   F32 angle = 0.0f;
   m2dVector corners[4];
   /// Rotation by the angle with the size folded in.
   F32 matrix[4] = {1.0f, 0.0f, 0.0f, 1.0f};
   m2dAnimationController animationController;
   m2dVector lastSize;
   m2dVector size;
   F32 speed = 0.0f;
   F32 spin = 0.0f;
   F32 fixedForce = 0.0f;
   F32 randomMotion = 0.0f;
   F32 drawnSizeX = 0.0f;
   F32 drawnSizeY = 0.0f;
   F32 drawnSpeed = 0.0f;
   F32 drawnSpin = 0.0f;
   F32 drawnFixedForce = 0.0f;
   F32 drawnRandomMotion = 0.0f;
   /// Red, green, blue, alpha, each 0 to 1.
   F32 colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
