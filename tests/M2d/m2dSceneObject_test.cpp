// The scene object's life (defaults, namespaces, layers, safe deletion), its spatial
// figures and geometric helpers, and the checking setters of collision and material.
#include "M2d/physics/m2dCollisionMaterialDatablock.h"
#include "m2dSceneTestSupport.h"
#include "m2dTestSupport.h"

#include <bit>
#include <cmath>
#include <limits>

using m2dTest::expectNear;

namespace
{
/// An object owned by another (as a tile map owns its layers).
class ChildObject : public m2dSceneObject
{
public:
   ChildObject() { setChild(true); }
};

/// An object of a class that never starts collisions.
class ReceiveOnlyObject : public m2dSceneObject
{
public:
   ReceiveOnlyObject() { setCollisionAllowed(false, true); }
};

/// Counts how often its configuration is applied.
class CountingObject : public m2dSceneObject
{
public:
   // The base version is not called, so a configuration change is only counted and sets nothing on
   // the object.
   void applyDatablock() override { ++applied; }
   U32 applied = 0;
};

class M2dSceneObjectTest : public M2dSceneTest
{
protected:
   // The script has to return the new object, because its result string is what the lookup uses.
   // Callers get the object that the script made, not a copy.
   m2dSceneObject* scriptObject(const std::string& script)
   {
      return m2dSceneObject::findSceneObject(eval(script).c_str());
   }
};

TEST_F(M2dSceneObjectTest, AnObjectWithoutConfigurationKeepsItsDefaultsInNoScene)
{
   m2dSceneObject* object = scriptObject("return new m2dSceneObject();");
   ASSERT_NE(object, nullptr);
   EXPECT_EQ(object->getSceneGraph(), nullptr);
   EXPECT_EQ(object->getLayer(), 0u);
   // The group bit is 1 shifted by the group number, so a value of 1 means group 0.
   EXPECT_EQ(object->getGroupBit(), 1u);
   EXPECT_TRUE(object->isEnabled() && object->isVisible() && object->isPickable());
   EXPECT_FALSE(object->getCollisionActiveSend() || object->getCollisionActiveReceive());
   EXPECT_EQ(object->getCollisionGroupMask(), ~0u);
   EXPECT_EQ(object->getSrcBlendFactor(), 770);
   EXPECT_EQ(object->getDstBlendFactor(), 771);
   EXPECT_EQ(object->getBlendColour(), ColorF(1.0f, 1.0f, 1.0f, 1.0f));
   EXPECT_EQ(object->getPhysics().getOwnerId(), object->getId());
   EXPECT_TRUE(object->getPhysics().isDynamic());
   // Even an empty rectangle gives one entry, so code that walks this list finds a body for a
   // plain object.
   EXPECT_EQ(object->getCollisionPhysicsList(RectF()).size(), 1u);

   // Out of any scene a safe deletion is at once, from C++ and from script alike.
   const SimObjectId id = object->getId();
   // The id is saved first because the pointer can no longer be used after this call; the check
   // that the object is gone has to go by id.
   object->safeDelete();
   EXPECT_EQ(Sim::findObject(id), nullptr);
   const std::string scripted = eval("%o = new m2dSceneObject(); %o.safeDelete(); return %o;");
   EXPECT_EQ(Sim::findObject(scripted.c_str()), nullptr);
}

// The order number may tie but may not contradict the names. Two different numbers must sort as
// the full case-folded comparison does, and equal numbers are accepted only when the first eight
// characters match. "NorthWestCushion" and "NorthWestCushionB" share "NorthWes" and may tie, while
// "Ball1" and "ball10" differ at the sixth character and must get different numbers.
TEST_F(M2dSceneObjectTest, TheNameOrderAgreesWithTheCaseFoldedComparisonOfNames)
{
   // Short and long names, case, a common prefix past eight bytes, bytes above 127, no name.
   const char* const names[] = {"Ball1", "ball10", "BALL2", "Ball", "NorthWestCushion", "NorthWestCushionB",
                                "northwestcushion", "Z", "_", "caf\xc3\xa9", "cafe", ""};
   std::vector<m2dSceneObject*> objects;
   for (const char* name : names)
   {
      m2dSceneObject* object = new m2dSceneObject;
      object->registerObject();
      // An object with no name stays unnamed instead of being given an empty one, which is why the
      // comparison below has to allow for a null getName().
      if (*name)
         object->assignName(name);
      objects.push_back(object);
   }
   for (const m2dSceneObject* a : objects)
      for (const m2dSceneObject* b : objects)
      {
         const char* nameA = a->getName() ? a->getName() : "";
         const char* nameB = b->getName() ? b->getName() : "";
         const S32 byName = Platform::stricmp(nameA, nameB);
         if (a->getNameOrder() != b->getNameOrder())
            EXPECT_EQ(a->getNameOrder() < b->getNameOrder(), byName < 0) << nameA << " / " << nameB;
         else
            EXPECT_EQ(Platform::strnicmp(nameA, nameB, 8), 0) << nameA << " / " << nameB;
      }
   // Renamed, the object's number follows its new name.
   objects[0]->assignName("Aardvark");
   // Entry 3 is "Ball", which sorts before the old name "Ball1" but after "Aardvark", so the test
   // fails if the number is still the one made from the old name.
   EXPECT_LT(objects[0]->getNameOrder(), objects[3]->getNameOrder());
   for (m2dSceneObject* object : objects)
      object->deleteObject();
}

TEST_F(M2dSceneObjectTest, MethodsAreLookedUpByNameThenClassThenSuperClass)
{
   // Each function puts its own namespace in front of what Parent returns, so the resulting string
   // spells out the lookup order. It starts at the object's name, goes on to class, then
   // superClass, and ends at m2dSceneObject, whose function calls no parent.
   eval("function Alpha::chainTest(%this) { return \"Alpha\" SPC Parent::chainTest(%this); }"
        "function Beta::chainTest(%this) { return \"Beta\" SPC Parent::chainTest(%this); }"
        "function Gamma::chainTest(%this) { return \"Gamma\" SPC Parent::chainTest(%this); }"
        "function m2dSceneObject::chainTest(%this) { return \"m2dSceneObject\"; }"
        "new m2dSceneObject(Gamma) { superClass = Alpha; class = Beta; };");
   EXPECT_EQ(eval("return Gamma.chainTest();"), "Gamma Beta Alpha m2dSceneObject");
   // Removal undoes the links.
   eval("Gamma.delete(); new m2dSceneObject(Gamma);");
   // The functions of Alpha and Beta still exist at this point. They drop out of the answer only
   // because the name Gamma is no longer linked to them.
   EXPECT_EQ(eval("return Gamma.chainTest();"), "Gamma m2dSceneObject");
}

TEST_F(M2dSceneObjectTest, LayersAndGroupsStayWithin0To31)
{
   m2dSceneObject* object = make<m2dSceneObject>();
   object->setLayer(31);
   object->setGroup(7);
   EXPECT_EQ(object->getLayerBit(), 1u << 31);
   EXPECT_EQ(object->getGroupBit(), 1u << 7);
   // A refused number leaves the earlier one in place, so layer 31 and group 7 survive. U32(-1)
   // wraps to 4294967295 and is refused as too large, although the message prints it as the signed
   // value -1.
   object->setLayer(32);
   object->setGroup(U32(-1));
   EXPECT_EQ(object->getLayer(), 31u);
   EXPECT_EQ(object->getGroup(), 7u);
   EXPECT_EQ(lines(), (std::vector<std::string>{"m2dSceneObject::setLayer - Invalid Layer '32' (0-31).",
                                                "m2dSceneObject::setGroup - Invalid Group '-1' (0-31)."}));
}

TEST_F(M2dSceneObjectTest, AChildIsLeftToItsOwner)
{
   m2dSceneGraph* graph = makeGraph();
   ChildObject* inScene = makeObjectIn<ChildObject>(graph, m2dVector(0.0f, 0.0f));
   ChildObject* alone = make<ChildObject>();
   // Both cases of a safe deletion are tried: inside a scene it would leave a delete request, and
   // outside one it would delete at once. A child must ignore both, since its owner still holds
   // it.
   inScene->safeDelete();
   alone->safeDelete();
   EXPECT_FALSE(inScene->isDeleteRequested());
   EXPECT_TRUE(alone->isProperlyAdded());
   // Working through the requests shows that no deletion was queued for the child under some other
   // mark than the one tested above.
   graph->processDeleteRequests(true);
   EXPECT_TRUE(inScene->isProperlyAdded());
}

TEST_F(M2dSceneObjectTest, FiguresFollowTheBodyOnlyWhileEnabledInAScene)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(100.0f, 50.0f), m2dVector(10.0f, 4.0f));
   // The position is the centre of the object, so the rectangle starts half a size before it: 100
   // - 5 = 95 and 50 - 2 = 48.
   EXPECT_EQ(object->getWorldClipRect(), RectF(95.0f, 48.0f, 10.0f, 4.0f));
   EXPECT_EQ(object->getLocalRect(), RectF(-5.0f, -2.0f, 10.0f, 4.0f));

   object->setFlip(true, false);
   object->updateSpatialConfig(false);
   // A flip is shown by the rectangle's direction, not only by its place: flipped in x it starts
   // at +5 and runs back by a width of -10. Code that reads this rectangle must be ready for
   // negative extents.
   EXPECT_EQ(object->getLocalRect(), RectF(5.0f, -2.0f, -10.0f, 4.0f));
   object->setFlip(true, true);
   object->updateSpatialConfig(false);
   EXPECT_EQ(object->getLocalRect(), RectF(5.0f, 2.0f, -10.0f, -4.0f));
   object->setFlip(false, false);

   object->getPhysics().setRotation(45.0f);
   object->updateSpatialConfig(false);
   // At 45 degrees the half sizes 5 and 2 both add to each axis, scaled by the cosine: (5 + 2) *
   // 0.7071 is about 4.95. The turned box is therefore about 9.9 wide and just as high.
   const F32 reach = (10.0f + 4.0f) * 0.5f * 0.70710678f;
   EXPECT_NEAR(object->getWorldMaxX() - object->getWorldMinX(), 2.0f * reach, 1e-4f);
   EXPECT_NEAR(object->getWorldMaxY() - object->getWorldMinY(), 2.0f * reach, 1e-4f);
   object->getPhysics().setRotation(0.0f);
   object->updateSpatialConfig(false);

   // While the object is disabled its body can move, but the figures keep describing the old place
   // around (100, 50). The first update after enabling returns true and catches up, giving -300 -
   // 5 = -305 for the left edge.
   object->setEnabled(false);
   place(object, m2dVector(-300.0f, 0.0f));
   EXPECT_EQ(object->getWorldClipRect(), RectF(95.0f, 48.0f, 10.0f, 4.0f));
   object->setEnabled(true);
   EXPECT_TRUE(object->updateSpatialConfig(false));
   EXPECT_EQ(object->getWorldClipRect(), RectF(-305.0f, -2.0f, 10.0f, 4.0f));

   // Out of a scene nothing is recomputed.
   graph->removeFromScene(object);
   object->setPosition(m2dVector(0.0f, 0.0f));
   // The false result tells the caller that the figures were not refreshed, so they still belong
   // to the last place in the scene and not to the new position.
   EXPECT_FALSE(object->updateSpatialConfig(false));
   EXPECT_EQ(object->getWorldClipRect(), RectF(-305.0f, -2.0f, 10.0f, 4.0f));
}

TEST_F(M2dSceneObjectTest, FiguresAreThoseOfTheTurnedCornersBitForBit)
{
   constexpr F32 inf = std::numeric_limits<F32>::infinity();
   struct Case
   {
      const char* what;
      m2dVector size;
      m2dVector position;
      bool flipX;
      bool flipY;
      F32 rotation;
   } cases[] = {
      {"plain", m2dVector(10.0f, 4.0f), m2dVector(100.0f, 50.0f), false, false, 0.0f},
      {"resized", m2dVector(0.3f, 7.1f), m2dVector(-2.5f, 0.1f), false, false, 0.0f},
      {"flipped", m2dVector(0.3f, 7.1f), m2dVector(-2.5f, 0.1f), true, false, 0.0f},
      {"flipped both", m2dVector(0.3f, 7.1f), m2dVector(-2.5f, 0.1f), true, true, 0.0f},
      {"turned", m2dVector(0.3f, 7.1f), m2dVector(-2.5f, 0.1f), false, true, 30.0f},
      {"turned back", m2dVector(0.3f, 7.1f), m2dVector(-2.5f, 0.1f), false, false, 720.0f},
      {"negative zero", m2dVector(2.0f, 2.0f), m2dVector(-0.0f, -1.0f), false, false, 0.0f},
      {"far away", m2dVector(2.0f, 2.0f), m2dVector(1.0e30f, -1.0e30f), false, false, 0.0f},
      {"at infinity", m2dVector(2.0f, 2.0f), m2dVector(inf, -inf), false, false, 0.0f},
      {"infinite size", m2dVector(inf, 2.0f), m2dVector(3.0f, 1.0f), false, false, 0.0f},
      {"not a number", m2dVector(2.0f, 2.0f), m2dVector(std::nanf(""), 1.0f), false, false, 0.0f},
   };
   // Compares bit patterns, because a float comparison would take -0.0 and 0.0 as equal and would
   // find a NaN unequal even to itself. Both occur among the cases.
   const auto bits = [](F32 value) { return std::bit_cast<U32>(value); };
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   // One object through every case: each takes over from the last one's figures.
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // The setters change the body first and a single update then derives the figures from all of
      // them together. The expectations below read the same body, so they must be worked out after
      // these calls.
      object->setSize(c.size);
      object->setFlip(c.flipX, c.flipY);
      object->getPhysics().setRotation(c.rotation);
      object->setPosition(c.position);
      object->updateSpatialConfig(false);

      const m2dPhysics& body = object->getPhysics();
      const m2dVector* local = object->getLocalCorners();
      // The far edges are written as size minus half size, not as the half size alone. For finite
      // sizes the two can differ in rounding, and for the infinite size the difference inf - inf
      // is a NaN, so a shorter form would not give the same bits.
      const m2dVector corners[4] = {{-body.getHalfSize().x, -body.getHalfSize().y},
                                    {body.getSize().x - body.getHalfSize().x, -body.getHalfSize().y},
                                    {body.getSize().x - body.getHalfSize().x, body.getSize().y - body.getHalfSize().y},
                                    {-body.getHalfSize().x, body.getSize().y - body.getHalfSize().y}};
      // The flips mirror the corners' order.
      const U32 order = (c.flipX ? 1u : 0u) ^ (c.flipY ? 3u : 0u);
      m2dVector world[4];
      // The expected world corners come from the object's own local corners through the public
      // transform, so a stored corner that was left over from the case before shows up as a
      // difference.
      m2dSceneObject::transformRectPoints(body.getRotationMatrix(), local, body.getPosition(), world);
      // XOR with 1 swaps the corners left to right (0 with 1, 2 with 3), and XOR with 3 swaps them
      // top to bottom (0 with 3, 1 with 2). Both flips together give 2, which pairs the opposite
      // corners 0 with 2 and 1 with 3.
      for (U32 i = 0; i < 4; ++i)
      {
         EXPECT_EQ(bits(local[i].x), bits(corners[i ^ order].x)) << i;
         EXPECT_EQ(bits(local[i].y), bits(corners[i ^ order].y)) << i;
         EXPECT_EQ(bits(object->getWorldCorners()[i].x), bits(world[i].x)) << i;
         EXPECT_EQ(bits(object->getWorldCorners()[i].y), bits(world[i].y)) << i;
      }
      // The bounds of the four corners; bounds that round to one value keep the next
      // float above as their upper edge.
      const auto lowest = [](F32 a, F32 b, F32 c, F32 d) { return std::min(std::min(a, b), std::min(c, d)); };
      // The grouping of the pairs matters here as in the lambda for the minimum. With a NaN the
      // comparison is false and std::min and std::max return their first argument, so another
      // nesting could give another result.
      const auto highest = [](F32 a, F32 b, F32 c, F32 d) { return std::max(std::max(a, b), std::max(c, d)); };
      // At 1.0e30 adding or taking away a half size of 1 is lost in rounding, so the lowest and
      // highest corner are equal and the edge moves up by one float. With a NaN the equality is
      // false and the value passes through unchanged.
      const auto above = [&](F32 low, F32 high) { return high == low ? std::nextafter(low, inf) : high; };
      const F32 minX = lowest(world[0].x, world[1].x, world[2].x, world[3].x);
      const F32 minY = lowest(world[0].y, world[1].y, world[2].y, world[3].y);
      const F32 maxX = above(minX, highest(world[0].x, world[1].x, world[2].x, world[3].x));
      const F32 maxY = above(minY, highest(world[0].y, world[1].y, world[2].y, world[3].y));
      EXPECT_EQ(bits(object->getWorldMinX()), bits(minX));
      EXPECT_EQ(bits(object->getWorldMinY()), bits(minY));
      EXPECT_EQ(bits(object->getWorldMaxX()), bits(maxX));
      EXPECT_EQ(bits(object->getWorldMaxY()), bits(maxY));
   }
}

TEST_F(M2dSceneObjectTest, PointsInTheObjectsOwnSpace)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(10.0f, 10.0f), m2dVector(20.0f, 10.0f));
   // Local points are measured in half sizes from the centre: (20 - 10) / 10 = 1 and (15 - 10) / 5
   // = 1. The corner of an unturned object is therefore (1, 1), whatever its size.
   expectNear(object->getLocalPoint(m2dVector(20.0f, 15.0f)), m2dVector(1.0f, 1.0f));
   expectNear(object->getLocalPoint(m2dVector(10.0f, 10.0f)), m2dVector(0.0f, 0.0f));
   EXPECT_TRUE(object->getIsPointInObject(m2dVector(19.0f, 14.0f)));
   EXPECT_FALSE(object->getIsPointInObject(m2dVector(21.0f, 10.0f)));

   // The two box corners may come in either order, and a point exactly on the edge, such as (2, 0)
   // in the next check, counts as inside.
   EXPECT_TRUE(m2dSceneObject::isPointInBox(m2dVector(1.0f, 1.0f), m2dVector(2.0f, 2.0f), m2dVector(0.0f, 0.0f)));
   EXPECT_TRUE(m2dSceneObject::isPointInBox(m2dVector(2.0f, 0.0f), m2dVector(0.0f, 0.0f), m2dVector(2.0f, 2.0f)));
   EXPECT_FALSE(m2dSceneObject::isPointInBox(m2dVector(2.1f, 1.0f), m2dVector(0.0f, 0.0f), m2dVector(2.0f, 2.0f)));
}

TEST_F(M2dSceneObjectTest, SegmentsAreClippedToBoxesAxisByAxis)
{
   const m2dVector low(0.0f, 0.0f), high(10.0f, 10.0f);
   struct Case
   {
      m2dVector start, end;
      bool meets;
      // The share of the way from start to end at which the line first meets the box. From y = -10
      // to 30 the line is 40 long and reaches y = 0 after 10, so 0.25; in reverse it reaches y =
      // 10 after 20, so 0.5. A line that starts inside gives 0.
      F32 fraction;
   } cases[] = {
      {m2dVector(5.0f, -10.0f), m2dVector(5.0f, 30.0f), true, 0.25f},  // enters at the lower y side
      {m2dVector(5.0f, 30.0f), m2dVector(5.0f, -10.0f), true, 0.5f},   // enters at the upper one
      {m2dVector(-20.0f, 5.0f), m2dVector(-1.0f, 5.0f), false, 0.0f},  // left of the box
      {m2dVector(2.0f, 2.0f), m2dVector(8.0f, 8.0f), true, 0.0f},      // inside
      {m2dVector(-10.0f, -10.0f), m2dVector(20.0f, 20.0f), true, 1.0f / 3.0f},
      {m2dVector(-10.0f, 12.0f), m2dVector(20.0f, 12.0f), false, 0.0f}, // passes above
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y);
      // The start value lies outside the range 0 to 1, so a hit that fails to write its fraction
      // cannot pass by chance.
      F32 fraction = -1.0f;
      EXPECT_EQ(m2dSceneObject::clipLineToBox(c.start, c.end, low, high, &fraction), c.meets);
      // After a miss the fraction is not checked, so callers should read it only when the function
      // returns true.
      if (c.meets)
      {
         EXPECT_NEAR(fraction, c.fraction, 1e-6f);
      }
   }
}

TEST_F(M2dSceneObjectTest, CollisionShapeSettersRefuseWhatTheBodyCannotTake)
{
   m2dSceneObject* object = make<m2dSceneObject>();
   const m2dPhysics& body = object->getPhysics();
   // A NaN makes every ordered comparison false, so a check that refuses values "less than or
   // equal to zero" would let it through. The last row of polyScales requires it to be refused all
   // the same.
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();

   object->setCollisionPolyScale(m2dVector(0.5f, 0.5f));
   expectNear(body.getCollisionPolyScale(), m2dVector(0.5f, 0.5f), 0.0f);
   struct Refusal
   {
      m2dVector scale;
      const char* message;
   } polyScales[] = {
      {m2dVector(1.5f, 0.5f), "m2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! "
                              "'1.500000,0.500000'."},
      {m2dVector(0.0f, 0.5f), "m2dSceneObject::setCollisionPolyScale() - Collision Scales must be greater than zero! "
                              "'0.000000,0.500000'."},
      {m2dVector(0.5f, nan), "m2dSceneObject::setCollisionPolyScale() - Collision Scales must be greater than zero! "
                             "'0.500000,nan'."},
   };
   for (const Refusal& r : polyScales)
   {
      clearLines();
      object->setCollisionPolyScale(r.scale);
      EXPECT_EQ(lines(), std::vector<std::string>{r.message});
      // The scale from the last accepted call must still be there after each refusal.
      expectNear(body.getCollisionPolyScale(), m2dVector(0.5f, 0.5f), 0.0f);
   }
   // Unlike the polygon scale, the ellipse scale may be larger than one. Only the negative value
   // below is refused, and the accepted pair stays.
   object->setCollisionEllipseScale(m2dVector(1.5f, 2.0f));
   expectNear(body.getCollisionEllipseScale(), m2dVector(1.5f, 2.0f), 0.0f);
   object->setCollisionEllipseScale(m2dVector(-1.0f, 2.0f));
   expectNear(body.getCollisionEllipseScale(), m2dVector(1.5f, 2.0f), 0.0f);

   // The rows run in order on one object and build on each other. A refused row expects the vertex
   // count that the last accepted row left behind: 1 after the first primitive, then 3 after the
   // first custom polygon. Moving or inserting an accepted row changes the counts expected further
   // down.
   struct Polygon
   {
      S32 count;
      const char* definition; // null: a primitive
      U32 vertices;           // after the call
      const char* message;    // null: accepted
   } polygons[] = {
      {1, nullptr, 1, nullptr},
      {0, nullptr, 1, "m2dSceneObject::setCollisionPolyPrimitive() - Invalid Polygon Edge Count '0' (>1)."},
      {65, nullptr, 1, "m2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a 65 edged collision polygon.  "
                       "Maximum is 64!"},
      {-1, nullptr, 1, "m2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a -1 edged collision polygon.  "
                       "Maximum is 64!"},
      {3, "0 -1 1 1 -1 1", 3, nullptr},
      {3, "0 -1 1 1 -1", 3, "m2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '5'; expected '6'!"},
      {3, "0 -1 1.5 1 -1 1", 3, "m2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be "
                                "-1 to +1! '(1.500000,1.000000)'"},
      {0, "", 3, "m2dSceneObject::setCollisionPolyCustom - Invalid Polygon Edge Count '0' (>0)."},
      {65, "", 3, "m2dSceneObject::setCollisionPolyCustom() - Cannot generate a 65 edged collision polygon.  "
                  "Maximum is 64!"},
   };
   // Custom definitions need two numbers for each vertex, so a count of 3 asks for 6 items and 5
   // are refused. A primitive count of -1 is expected to give the message about the maximum, not
   // the one about an invalid count.
   for (const Polygon& p : polygons)
   {
      SCOPED_TRACE(testing::Message() << p.count << " " << (p.definition ? p.definition : "primitive"));
      clearLines();
      if (p.definition)
         object->setCollisionPolyCustom(p.count, p.definition);
      else
         object->setCollisionPolyPrimitive(p.count);
      EXPECT_EQ(body.getCollisionPolyBasis().size(), p.vertices);
      // An accepted polygon must print nothing at all, so a null message stands for an empty list
      // of lines.
      EXPECT_EQ(lines(), p.message ? std::vector<std::string>{p.message} : std::vector<std::string>{});
   }
}

TEST_F(M2dSceneObjectTest, CollisionDirectionsTheClassForbidsAreSwitchedOff)
{
   ReceiveOnlyObject* object = make<ReceiveOnlyObject>();
   // Both directions are asked for in one call. The forbidden one is switched off with a warning,
   // while the permitted one must still take effect.
   object->setCollisionActive(true, true);
   EXPECT_FALSE(object->getCollisionActiveSend());
   EXPECT_TRUE(object->getCollisionActiveReceive());
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneObject::setCollisionActive - Send collision not allowed for "
                                               "this object! (" + std::string(object->getIdString()) + ")."});
}

TEST_F(M2dSceneObjectTest, MaterialsAreCopiedValueByValueThroughTheSetters)
{
   eval("datablock m2dCollisionMaterialDatablock(Rubber) { friction = 0.9; restitution = 0.7; relaxation = 0.25;"
        "  automassinertia = false; mass = 3; inertialmoment = 40; density = 0.5; forceScale = 2; damping = 0.1; };"
        "datablock m2dCollisionMaterialDatablock(Odd) { friction = -1; restitution = 1.2; damping = 0.3; };"
        "datablock m2dCollisionMaterialDatablock(Anvil) { automassinertia = false; mass = 0; };"
        "datablock m2dSceneGraphDatablock(NotAMaterial) { useLayerSorting = true; };");
   m2dSceneObject* object = make<m2dSceneObject>();
   const m2dPhysics& body = object->getPhysics();
   object->setCollisionMaterial("Rubber");
   EXPECT_FLOAT_EQ(body.getFriction(), 0.9f);
   EXPECT_FLOAT_EQ(body.getRestitution(), 0.7f);
   EXPECT_FLOAT_EQ(body.getRelaxation(), 0.25f);
   EXPECT_FLOAT_EQ(body.getMass(), 3.0f);
   EXPECT_FLOAT_EQ(body.getInertialMoment(), 40.0f);
   EXPECT_FLOAT_EQ(body.getDensity(), 0.5f);
   EXPECT_FLOAT_EQ(body.getForceScale(), 2.0f);
   EXPECT_FLOAT_EQ(body.getDamping(), 0.1f);

   clearLines();
   object->setCollisionMaterial("Odd");
   // One bad value does not stop the others. Friction -1 and restitution 1.2 are refused by their
   // setters, so Rubber's 0.9 and 0.7 remain, while the damping of 0.3 is taken over.
   EXPECT_FLOAT_EQ(body.getFriction(), 0.9f);
   EXPECT_FLOAT_EQ(body.getRestitution(), 0.7f);
   EXPECT_FLOAT_EQ(body.getDamping(), 0.3f);
   EXPECT_EQ(lines(), (std::vector<std::string>{
                         "m2dSceneObject::setDynamicFriction() - Cannot have negative friction! (-1.000000)",
                         "m2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (1.200000)"}));

   object->setCollisionMaterial("Anvil");
   // A mass of 0 makes the body static, in contrast to the dynamic body of a new object.
   EXPECT_TRUE(body.isStatic());

   // The first name belongs to a datablock of another class and the second to no object at all;
   // both must end in the same message.
   for (const char* refused : {"NotAMaterial", "Nowhere"})
   {
      clearLines();
      object->setCollisionMaterial(refused);
      EXPECT_EQ(lines(), std::vector<std::string>{std::string("m2dSceneObject::setCollisionMaterial() - Invalid "
                                                              "m2dCollisionMaterialDatablock datablock (") +
                                                  refused + ")"});
   }
   clearLines();
   object->setCollisionMaterial("");
   EXPECT_TRUE(lines().empty());
}

TEST_F(M2dSceneObjectTest, DatablockFieldsAreWeakAndNameOnly2dDatablocks)
{
   eval("datablock m2dCollisionMaterialDatablock(Felt) { friction = 1; }; datablock SimDataBlock(Plain) { a = 1; };"
        "new ScriptObject(Thing); new m2dSceneGraph(Stage);"
        "new m2dSceneObject(Piece) { config = Felt; }; Piece.scenegraph = Stage;");
   EXPECT_EQ(eval("return Piece.config;"), "Felt");
   EXPECT_EQ(eval("return Piece.scenegraph;"), "Stage");
   eval("Felt.delete(); Stage.delete();");
   EXPECT_EQ(eval("return Piece.config;"), "");
   EXPECT_EQ(eval("return Piece.scenegraph;"), "");

   // Three different reasons to refuse a name share one message: a datablock outside the 2D
   // classes, an object that is no datablock, and a name that nothing has.
   for (const char* refused : {"Plain", "Thing", "Nobody"})
   {
      clearLines();
      eval(std::string("Piece.config = ") + refused + ";");
      EXPECT_EQ(eval("return Piece.config;"), "");
      EXPECT_EQ(lines(), std::vector<std::string>{std::string("Object '") + refused +
                                                  "' is not a member of the 'm2dBaseDatablock' data block class"});
   }
   clearLines();
   eval("Piece.config = \"\";");
   EXPECT_TRUE(lines().empty());
   SimObjectPtr<m2dBaseDatablock> field;
   const char* two[] = {"a", "b"};
   // The console type is called directly with two values, aimed at a local pointer, so that its
   // check on the number of arguments runs without touching a scene object.
   Con::setData(Typem2dDatablockPtr, &field, 0, 2, two);
   EXPECT_EQ(lines(), std::vector<std::string>{"Cannot set multiple args to a single pointer."});
}

TEST_F(M2dSceneObjectTest, The2dDatablockSetKeepsItsIdWhileEmpty)
{
   eval("datablock m2dCollisionMaterialDatablock(Cork) { mass = 2; };"
        "datablock m2dSceneGraphDatablock(Layout) { useLayerSorting = false; };");
   const S32 id = std::stoi(eval("return getM2DDatablockSet();"));
   ASSERT_NE(id, 0);
   SimSet* set = dynamic_cast<SimSet*>(Sim::findObject(SimObjectId(id)));
   ASSERT_NE(set, nullptr);
   // The exact count means that only this test's two datablocks may exist here; one left over from
   // elsewhere would break it.
   EXPECT_EQ(set->size(), 2u);
   EXPECT_EQ(eval("return Cork.getDatablockClassName();"), "m2dCollisionMaterialDatablock");
   m2dCollisionMaterialDatablock* cork = dynamic_cast<m2dCollisionMaterialDatablock*>(Sim::findObject("Cork"));
   EXPECT_TRUE(cork->isValid());

   eval("Cork.delete(); Layout.delete();");
   // Once the last 2D datablock is gone the set can no longer be found by its id, but the script
   // function goes on reporting the same id. Scripts that stored the number therefore need not ask
   // again.
   EXPECT_EQ(Sim::findObject(SimObjectId(id)), nullptr);
   EXPECT_EQ(std::stoi(eval("return getM2DDatablockSet();")), id);
   eval("datablock m2dBaseDatablock(Bare) { note = 1; };");
   // A new datablock brings back the same set object under its old id, so the pointer taken
   // earlier must match as well as the number.
   EXPECT_EQ(Sim::findObject(SimObjectId(id)), set);
   EXPECT_FALSE(dynamic_cast<m2dBaseDatablock*>(Sim::findObject("Bare"))->isValid());
}

TEST_F(M2dSceneObjectTest, ChangingAConfigurationReachesObjectsDirectlyInTheRootGroup)
{
   eval("datablock m2dSceneGraphDatablock(Shared) { containerBinSize = 20; }; new SimGroup(Folder);");
   CountingObject* top = make<CountingObject>();
   CountingObject* nested = make<CountingObject>();
   // Putting the object into Folder takes it out of the root group, which is the only difference
   // between the two objects.
   dynamic_cast<SimGroup*>(Sim::findObject("Folder"))->addObject(nested);
   for (CountingObject* object : {top, nested})
   {
      // Allows setDataField to write config, which is a static field of the class.
      object->setModStaticFields(true);
      object->setDataField("config", nullptr, "Shared");
      // Assigning the configuration may already have applied it, so the count restarts and shows
      // only what the later change causes.
      object->applied = 0;
   }
   eval("Shared.containerBinSize = 40;");
   EXPECT_EQ(top->applied, 1u);
   // The nested object uses the same configuration but is not reached: the change is passed on
   // only to objects lying directly in the root group.
   EXPECT_EQ(nested->applied, 0u);
}
} // namespace
