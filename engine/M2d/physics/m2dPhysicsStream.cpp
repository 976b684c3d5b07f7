// The body's stream "2DPM": version 4 is written; versions 2 and 3, which carry fewer
// of the body's values, are still read and written.
#include "M2d/physics/m2dPhysics.h"

#include "console/console.h"
#include "core/stringTable.h"

/// Reads and writes the body's values; a friend of m2dPhysics.
struct m2dPhysicsStreamBody
{
   /// Every value any version carries, in the units of the stream.
   struct Fields
   {
      // Counts the vertices that follow the fields in the stream, so it has to be checked before
      // they are read.
      U32 vertexCount;
      m2dVector polyScale;
      m2dVector ellipseScale;
      m2dVector constantForce;
      F32 forceScale;
      bool gravitic;
      bool suppress;
      m2dVector position;
      m2dVector size;
      F32 rotation;
      F32 autoRotation;
      bool autoMassInertia;
      F32 mass;
      F32 inertialMoment;
      F32 density;
      F32 friction;
      F32 restitution;
      F32 relaxation;
      m2dVector linearVelocity;
      /// Degrees per second; radians in version 3.
      F32 angularVelocity;
      F32 minLinearVelocity;
      F32 minAngularVelocity;
      F32 maxLinearVelocity;
      F32 maxAngularVelocity;
      U32 maxIterations;
      U32 response;
      U32 detection;
      bool superscribed;
   };

   // Takes a snapshot of the body in stream units. Saving writes it out, and loading starts from
   // it, so both directions share one set of unit conversions and defaults.
   static Fields fieldsOf(const m2dPhysics& body, U32 version)
   {
      Fields f;
      f.vertexCount = body.mCollisionPolyBasis.size();
      f.polyScale = body.mCollisionPolyScale;
      f.ellipseScale = body.mCollisionEllipseScale;
      f.constantForce = body.mConstantForce;
      f.forceScale = body.mForceScale;
      f.gravitic = body.mConstantForceGravitic;
      f.suppress = body.mPhysicsSuppress;
      f.position = body.mPosition;
      f.size = body.mSize;
      f.rotation = body.mRotation;
      f.autoRotation = body.mAutoRotation;
      f.autoMassInertia = body.mAutoMassInertia;
      f.mass = body.mMass;
      f.inertialMoment = body.mInertialMoment;
      f.density = body.mDensity;
      f.friction = body.mFriction;
      f.restitution = body.mRestitution;
      f.relaxation = body.mRelaxation;
      f.linearVelocity = body.mLinearVelocity;
      // Version 3 holds radians: 180 degrees per second is stored as about 3.1416. The other
      // versions store the body's value unchanged, and apply() turns version 3 back into degrees.
      f.angularVelocity = version == 3 ? m2dDegreesToRadians(body.mAngularVelocity) : body.mAngularVelocity;
      f.minLinearVelocity = body.mMinLinearVelocity;
      f.minAngularVelocity = body.mMinAngularVelocity;
      f.maxLinearVelocity = body.mMaxLinearVelocity;
      f.maxAngularVelocity = body.mMaxAngularVelocity;
      f.maxIterations = body.mCollisionMaxIterations;
      // The two modes travel as plain numbers, so the order of the enumerators is part of the
      // format. On reading, isSound() checks the range before apply() casts them back.
      f.response = U32(body.mCollisionResponse);
      f.detection = U32(body.mCollisionDetection);
      f.superscribed = body.mCollisionEllipseSuperscribed;
      return f;
   }

   /// The fields a version carries, in its order, up to the polygon's vertices.
   template <class Transfer, class FieldSet>
   static void transfer(Transfer& io, FieldSet& f, U32 version)
   {
      // Writer and reader both run through this one sequence, which keeps saving and loading in
      // step. Moving, adding or dropping a field here changes the format of the versions it
      // touches.
      io(f.vertexCount)(f.polyScale);
      if (version >= 4)
         io(f.ellipseScale);
      io(f.constantForce)(f.forceScale)(f.gravitic)(f.suppress)(f.position)(f.size)(f.rotation)(f.autoRotation);
      // In version 2 the density follows the autoRotation field directly, without the three mass
      // values.
      if (version >= 3)
         io(f.autoMassInertia)(f.mass)(f.inertialMoment);
      io(f.density)(f.friction)(f.restitution)(f.relaxation)(f.linearVelocity)(f.angularVelocity);
      io(f.minLinearVelocity)(f.minAngularVelocity)(f.maxLinearVelocity)(f.maxAngularVelocity);
      // Version 3 carries the response mode alone, and version 2 ends with the velocity limits.
      if (version >= 4)
         io(f.maxIterations)(f.response)(f.detection)(f.superscribed);
      else if (version == 3)
         io(f.response);
   }

   // A NaN fails too, because every comparison with it is false.
   static bool isPositiveScale(const m2dVector& scale) { return scale.x > 0.0f && scale.y > 0.0f; }

   /// Values no body can hold: the stream is damaged.
   static bool isSound(const Fields& f, U32 version)
   {
      // The upper bound keeps the vertex loop in load() inside its fixed array, and at least one
      // vertex is required. The ellipse scale and the modes are tested only for versions that
      // carry them; in older ones these fields still hold the body's own values.
      return f.vertexCount >= 1 && f.vertexCount <= m2dPhysics::MaxPolygonVertices && isPositiveScale(f.polyScale) &&
             (version < 4 || (isPositiveScale(f.ellipseScale) && f.detection < U32(m2dCollisionDetection::Invalid))) &&
             (version < 3 || f.response < U32(m2dCollisionResponse::Invalid));
   }

   template <U32 Version>
   static bool save(m2dPhysics& body, Stream& stream, U32, U32)
   {
      // The stream receives the fields, then the basis vertices, then the owner name, which is the
      // order load() and apply() consume them in.
      const Fields f = fieldsOf(body, Version);
      m2dFieldWriter out(stream);
      transfer(out, f, Version);
      for (const m2dVector& vertex : body.mCollisionPolyBasis)
         out(vertex);
      return out.name(body.mOwnerName).ok();
   }

   // Reads in stages: the fixed fields, a check of their values, the vertices, and then apply(),
   // which reads the owner name and sets the body. A damaged field or vertex therefore returns
   // false while the body is still as it was.
   template <U32 Version>
   static bool load(m2dPhysics& body, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
   {
      // Values a version does not carry keep the body's.
      Fields f = fieldsOf(body, Version);
      m2dFieldReader in(stream);
      transfer(in, f, Version);
      // A short or failed read ends here, before its incomplete values are judged or used as a
      // count.
      if (!in.ok())
         return false;
      if (!isSound(f, Version))
      {
         Con::warnf("m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!");
         return false;
      }
      // The vertices wait in a local array until all of them have been read, so a stream that
      // breaks off among them leaves the body's polygon alone.
      m2dVector vertices[m2dPhysics::MaxPolygonVertices];
      for (U32 i = 0; i < f.vertexCount; ++i)
         in(vertices[i]);
      if (!in.ok())
         return false;
      // The body changes from here on. Only the basis polygon is replaced; apply() rebuilds the
      // collision polygon from it once the scale and size are set too.
      body.mCollisionPolyBasis.setSize(f.vertexCount);
      for (U32 i = 0; i < f.vertexCount; ++i)
         body.mCollisionPolyBasis[i] = vertices[i];
      return apply(body, f, Version, in);
   }

   /// In this order: velocities are clamped by the limits in force before the stream's
   /// limits apply, and each minimum is bounded by the maximum in force.
   static bool apply(m2dPhysics& body, const Fields& f, U32 version, m2dFieldReader& in)
   {
      // A version 2 stream leaves the body's mass settings as they are.
      if (version >= 3)
      {
         body.setAutoMassInertia(f.autoMassInertia);
         body.setMass(f.mass);
         body.setInertialMoment(f.inertialMoment);
      }
      if (version >= 4)
         body.setCollisionEllipseSuperscribed(f.superscribed);
      body.setCollisionPolyScale(f.polyScale);
      if (version >= 4)
         body.setCollisionEllipseScale(f.ellipseScale);
      body.setSize(f.size);
      // The density goes straight into the field, and the mass and inertia are computed right
      // after it, when the new scales and size are already in place.
      body.mDensity = f.density;
      body.computeMassInertia();
      // Needed because load() wrote the basis vertices directly, without a setter that could have
      // updated the polygon derived from them.
      body.rebuildCollisionPoly();
      if (version >= 4)
      {
         body.setCollisionMaxIterations(f.maxIterations);
         body.setCollisionDetection(m2dCollisionDetection(f.detection));
      }
      if (version >= 3)
         body.setCollisionResponse(m2dCollisionResponse(f.response));
      // The name comes after the vertices in the stream, so it can be read only now, through the
      // reader that load() passes on.
      const char* ownerName = nullptr;
      if (!in.name(ownerName).ok())
         return false;
      body.mOwnerName = ownerName;
      body.setPhysicsSuppress(f.suppress);
      body.setLinearVelocity(f.linearVelocity);
      // The inverse of the conversion in fieldsOf(): a stored 3.1416 becomes about 180 degrees per
      // second.
      body.setAngularVelocity(version == 3 ? f.angularVelocity * 180.0f * (1.0f / M_PI_F) : f.angularVelocity);
      body.setMinLinearVelocity(f.minLinearVelocity);
      body.setMinAngularVelocity(f.minAngularVelocity);
      body.setMaxLinearVelocity(f.maxLinearVelocity);
      body.setMaxAngularVelocity(f.maxAngularVelocity);
      body.setConstantForce(f.constantForce, f.gravitic);
      body.setFriction(f.friction);
      body.setRestitution(f.restitution);
      body.setRelaxation(f.relaxation);
      body.setForceScale(f.forceScale);
      body.setPosition(f.position);
      body.setRotation(f.rotation);
      body.setAutoRotation(f.autoRotation);
      // Comes after the setters, so the restored body starts with no forces left over from before
      // the load.
      body.clearPendingForces();
      return true;
   }
};

namespace
{
// Each row binds a version number to the load and save instances made for it. A new version needs
// a row here and its own branches in transfer(), isSound() and apply().
const m2dStreamHandler<m2dPhysics> PhysicsHandlers[] = {
   {2, true, &m2dPhysicsStreamBody::load<2>, &m2dPhysicsStreamBody::save<2>},
   {3, true, &m2dPhysicsStreamBody::load<3>, &m2dPhysicsStreamBody::save<3>},
   {4, false, &m2dPhysicsStreamBody::load<4>, &m2dPhysicsStreamBody::save<4>},
};
const m2dStreamTable<m2dPhysics> PhysicsStreamTable{"m2dPhysics", PhysicsHandlers};
} // namespace

bool m2dPhysics::saveStream(Stream& stream, U32 serial, U32 index)
{
   // The handlers leave serial and index unnamed, as a body's data does not depend on them.
   return m2dSaveStreamOnce(PhysicsStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dPhysics::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   // The body's handlers use neither graph, objects nor copy, because the stream refers to no
   // other scene object.
   return m2dLoadStreamLevel(PhysicsStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
