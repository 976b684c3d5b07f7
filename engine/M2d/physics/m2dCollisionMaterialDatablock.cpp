/*
 * Registers the collision material datablock with the console and binds its settings to
 * script-visible field names, so that scripts can fill in a material's values by name.
 */
#include "M2d/physics/m2dCollisionMaterialDatablock.h"

#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dCollisionMaterialDatablock);

void m2dCollisionMaterialDatablock::initPersistFields()
{
   // Adds the inherited fields; without this call they would be missing from this class.
   Parent::initPersistFields();
   // Each field is reached by its byte offset, so the console type given here must match the
   // member's declared type.
   addField("friction", TypeF32, Offset(mFriction, m2dCollisionMaterialDatablock));
   addField("restitution", TypeF32, Offset(mRestitution, m2dCollisionMaterialDatablock));
   addField("relaxation", TypeF32, Offset(mRelaxation, m2dCollisionMaterialDatablock));
   addField("density", TypeF32, Offset(mDensity, m2dCollisionMaterialDatablock));
   addField("mass", TypeF32, Offset(mMass, m2dCollisionMaterialDatablock));
   addField("inertialmoment", TypeF32, Offset(mInertialMoment, m2dCollisionMaterialDatablock));
   addField("forceScale", TypeF32, Offset(mForceScale, m2dCollisionMaterialDatablock));
   addField("damping", TypeF32, Offset(mDamping, m2dCollisionMaterialDatablock));
   addField("automassinertia", TypeBool, Offset(mAutoMassInertia, m2dCollisionMaterialDatablock));
   addField("immovable", TypeBool, Offset(mImmovable, m2dCollisionMaterialDatablock));
}
