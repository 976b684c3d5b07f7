// The pool ball's life, configuration and the state that script sets directly: its
// orientation, english, skin and overlay layers.
#include "pool/balls/m2dPoolBall.h"

#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/objects/simBase.h"

#include <algorithm>
#include <cmath>
#include <string>

IMPLEMENT_CONOBJECT(m2dPoolBall);

namespace
{
/// The orientation a ball starts with: its number faces the viewer.
const Point3F InitialEulerAngles = {1.57f, 0.0f, 0.0f};

QuatF orientationFrom(const Point3F& angles)
{
   QuatF orientation;
   orientation.setFromEuler(angles);
   return orientation;
}
} // namespace

// Members are initialised in the order the header declares them, so mOrientation must stay
// declared before mInitialOrientation, which copies it.
m2dPoolBall::m2dPoolBall()
   : mOrientation(orientationFrom(InitialEulerAngles)), mInitialOrientation(mOrientation)
{
   setFixedTimeStep(true);
   // Its contacts are met within its own step (integrateWithCollisions).
   setChecksCollisionsAfterUpdate(false);
   setAppliesBodyForcesOnly(true);
}

m2dPoolBall::~m2dPoolBall()
{
   for (OverlayLayer& layer : mLayers)
      releaseLayer(layer);
}

void m2dPoolBall::initPersistFields()
{
   Parent::initPersistFields();
}

bool m2dPoolBall::onAdd()
{
   if (!Parent::onAdd())
      return false;
   static const char* const StandardImageMaps[] = {
      "ballShadowImageMap", "ballShadingImageMap", "ballEnvOverlayImageMap", "ballSpecularImageMap",
      "ballPocketingShadowImageMap",
   };
   // The names stand in the order of the Layer values 0 to 4. The loop stops before NumberLayer,
   // which gets no standard image.
   for (U32 layer = 0; layer < NumberLayer; ++layer)
      setLayerImageMap(layer, StandardImageMaps[layer], 0);
   // Half the diagonal of the light's size: 6 by 8 gives 5. Without a usable configuration the
   // radius stays 0.
   if (const m2dPoolBallDatablock* config = getUsableConfig())
      mLightRadius = m2dVector(config->mLightSize).len() * 0.5f;
   return true;
}

void m2dPoolBall::applyDatablock()
{
   Parent::applyDatablock();
   // Only ever lowers the limit: 100 stays 100, while 400 becomes 250.
   getPhysics().setMaxLinearVelocity(std::min(getPhysics().getMaxLinearVelocity(), MaxSpeed));
   // Null when the datablock is of another kind. An unusable one is kept but warned about, and
   // getUsableConfig filters it out.
   mConfig = dynamic_cast<m2dPoolBallDatablock*>(getConfigDatablock());
   if (mConfig && !mConfig->isUsable())
      Con::warnf("m2dPoolBall::onAdd() - m2dPoolBall Datablock is invalid! (%s)", getIdString());
}

bool m2dPoolBall::isAtRest() const
{
   const m2dPhysics& body = getPhysics();
   // The speed is compared squared, so its threshold is the square root of m2dTolerance; the
   // turning is compared directly. mSpin plays no part.
   return body.getLinearVelocity().lenSquared() < m2dTolerance && std::fabs(body.getAngularVelocity()) < m2dTolerance;
}

void m2dPoolBall::resetBallMotion()
{
   mOrientation = mInitialOrientation;
   mSpin = Point3F(0.0f, 0.0f, 0.0f);
   setPlanarVelocity(m2dVector::zero);
   mEnglish = Point3F(0.0f, 0.0f, 0.0f);
   // Makes the next step classify the motion afresh. The pocketing state is not reset here.
   mMotionState = Unclassified;
}

namespace
{
/// A restitution in 0..1 (a NaN is none), else the method's warning.
bool isRestitution(F32 restitution, const char* method)
{
   if (restitution >= 0.0f && restitution <= 1.0f)
      return true;
   Con::warnf("m2dPoolBall::%s() - Restitution must be in the range (0->1)! (%f)", method, restitution);
   return false;
}
} // namespace

void m2dPoolBall::setBallRestitution(F32 restitution)
{
   if (isRestitution(restitution, "setBallRestitution"))
      mBallRestitution = restitution;
}

void m2dPoolBall::setBumperRestitution(F32 restitution)
{
   if (isRestitution(restitution, "setBumperRestitution"))
      mBumperRestitution = restitution;
}

void m2dPoolBall::setEnglish(F32 angle, F32 length)
{
   const m2dPoolBallDatablock* config = getUsableConfig();
   if (!config)
      return;
   const m2dVector& velocity = getPhysics().getLinearVelocity();
   const F32 speed = velocity.len();
   Point3F direction(velocity.x, 0.0f, velocity.y);
   direction.normalize();
   // Follow acts along the motion and grows with speed: at speed 100, 90 degrees and length 1 it
   // is 100 times the top ratio. Side english goes into the vertical component whatever the speed.
   // The velocity must therefore be set before this call.
   const F32 top = speed * std::sin(angle) * config->mEnglishTopMaxRatio * length;
   const F32 side = std::cos(angle) * config->mEnglishSideMaxRatio * length;
   mEnglish = Point3F(direction.x * top, -side, direction.z * top);
}

void m2dPoolBall::setRotation(const Point3F& angles)
{
   // Kept as the initial orientation too, so resetBallMotion returns to these angles.
   mInitialOrientation = orientationFrom(angles);
   mOrientation = mInitialOrientation;
}

void m2dPoolBall::setSkinTexture(const char* name, const char* variant)
{
   const std::string path = std::string("pool/objects/equipment/balls/") + name + "/" + name + "." + variant + ".b";
   // A path that loads nothing leaves the ball without a skin.
   mSkin = TextureHandle(path.c_str());
}

void m2dPoolBall::setLayerImageMap(U32 layer, const char* name, S32 frame)
{
   // Indexes the array directly, so layer must be below LayerCount.
   OverlayLayer& overlay = mLayers[layer];
   m2dImageMapDatablock* imageMap = dynamic_cast<m2dImageMapDatablock*>(Sim::findObject(name));
   // The new lock is taken before the old one is released, so setting the same image map again
   // never leaves it without this layer's lock in between.
   const bool locked = imageMap && imageMap->lock();
   releaseLayer(overlay);
   overlay.imageMap = imageMap;
   overlay.locked = locked;
   overlay.frame = frame;
}

void m2dPoolBall::releaseLayer(OverlayLayer& layer)
{
   // Only a lock this layer obtained is given back. Clearing the flag afterwards makes a second
   // release do nothing.
   if (layer.locked && layer.imageMap)
      layer.imageMap->unlock();
   layer.locked = false;
}

void m2dPoolBall::setRollProfile(AudioProfile* profile)
{
   mRollProfile = profile;
}
