// The computer opponent's shot search: candidate shots tried in the live scene by
// casting a ball along a heading and asking the scene what it meets first, then
// putting the ball back exactly as it was. Straight and one-rail bank shots into the
// pockets, combinations, safe shots around the valid balls and the balls that can
// reach a pocket at all.
#include "pool/opponent/m2dPoolAI.h"

#include "M2d/physics/m2dCollisionStatus.h"
#include "console/console.h"
#include "console/objects/simBase.h"

using namespace m2dPoolAIGeometry;

namespace
{
/// A cast sends the ball this fast for one second.
constexpr F32 CastSpeed = 500.0f;
constexpr F32 CastTime = 1.0f;
/// How near a contact must come to the aimed point.
constexpr F32 ShotTolerance = 0.005f;
constexpr F32 SafeBankTolerance = 0.5f;
constexpr F32 SafeDirectTolerance = 6.0f;
constexpr F32 CutWindow = 90.0f;
constexpr F32 ComboCutWindow = 60.0f;
/// Below this share of its speed left across the line of centres a cue ball nearly
/// stops or follows the object ball: it has no run of its own to check.
constexpr F32 MinRunOff = 0.1f;
/// The cushions a struck line is followed round before its first ball: more than a
/// cue ball struck at full power comes off before it stops (it runs some 1,400 units).
constexpr U32 MaxCushionsBeforeContact = 40;
/// The cushions a kick shot may take.
constexpr U32 MaxKickCushions = 3;

m2dSceneObject* findBall(S32 id)
{
   return dynamic_cast<m2dSceneObject*>(Sim::findObject(SimObjectId(id)));
}

bool contains(const Vector<S32>& list, S32 id)
{
   for (S32 entry : list)
      if (entry == id)
         return true;
   return false;
}

F32 distanceBetween(const m2dVector& a, const m2dVector& b)
{
   return (a - b).len();
}

/// Puts a ball back as it was, with its velocity, however a cast ends. A ball cast
/// from elsewhere is moved in the container too, so the cast sees the scene from its
/// start, and moved back.
class BallPlacement
{
public:
   explicit BallPlacement(m2dSceneObject& ball)
      : mBall(ball), mPosition(ball.getPosition()), mMotion(ball.getPhysics().getLinearMotion())
   {
   }
   ~BallPlacement()
   {
      // The motion goes back after each cast, the position just after one that called moveTo. The
      // spatial update then puts the ball at its old place in the container too.
      mBall.getPhysics().restoreLinearMotion(mMotion);
      if (!mMoved)
         return;
      mBall.setPosition(mPosition);
      mBall.updateSpatialConfig(false);
   }
   BallPlacement(const BallPlacement&) = delete;
   BallPlacement& operator=(const BallPlacement&) = delete;

   void moveTo(const m2dVector& start)
   {
      mMoved = true;
      mBall.setPosition(start);
      mBall.updateSpatialConfig(false);
   }

private:
   m2dSceneObject& mBall;
   m2dVector mPosition;
   m2dPhysics::LinearMotion mMotion;
   bool mMoved = false;
};

/// The earliest contact of a cast that the ball is not leaving. A ball cast from a
/// rail contact or a ghost position starts touching that rail or ball, and the scene
/// reports the touch; moving away from it, the ball meets what lies ahead instead.
bool firstHitAhead(m2dSceneObject& ball, const m2dVector& velocity, m2dCollisionStatus& hit)
{
   if (!ball.castCollisionList(CastTime))
      return false;
   // The first acceptable entry in list order wins, so the list has to hold the earliest contact
   // first.
   Vector<m2dCollisionStatus>& hits = ball.getCollisionList();
   bool found = false;
   for (const m2dCollisionStatus& candidate : hits)
   {
      // Positive when the velocity points along the contact normal, away from the surface. With
      // normal (0, 1), a velocity of (0, 500) at time 0 gives a positive value and is skipped,
      // while (0, -500) gives a negative one and counts as a hit.
      const F32 approach = velocity.x * candidate.normal.x + velocity.y * candidate.normal.y;
      const bool leaving = candidate.time <= 0.0f && approach >= 0.0f;
      if (!leaving)
      {
         hit = candidate;
         found = true;
         break;
      }
   }
   hits.clear();
   return found;
}

} // namespace

// Without a cue ball the id and width are 0, so searches that need one test cueBall first. Both
// are worked out from cueBall, which must be declared ahead of them in the class because members
// are initialised in declaration order.
m2dPoolAI::SearchContext::SearchContext(const m2dPoolAIDatablock& settings)
   : config(settings), debug(settings.mDebug),
     cueBall(dynamic_cast<m2dSceneObject*>(Sim::findObject("cueBall"))), cueId(cueBall ? S32(cueBall->getId()) : 0),
     cueWidth(cueBall ? cueBall->getPhysics().getSize().x * cueBall->getPhysics().getCollisionEllipseScale().x
                      : 0.0f)
{
}

void m2dPoolAI::SearchContext::note(const char* line) const
{
   if (debug)
      Con::printf("%s", line);
}

//------------------------------------------------------------------------------
// Path casts

PoolAIPathHit m2dPoolAI::classify(S32 hit, bool smoothiesCount) const
{
   // The first matching list decides, so an id held both as a ball and as a smoothy counts as a
   // ball. An id found in none of them is Other, which the bank and kick searches take for a
   // cushion.
   if (contains(mBallList, hit))
      return PoolAIPathHit::Ball;
   if (smoothiesCount && contains(mSmoothyIds, hit))
      return PoolAIPathHit::Smoothy;
   for (const PoolAIPocket& pocket : mPockets)
      if (pocket.id == hit)
         return PoolAIPathHit::Pocket;
   return PoolAIPathHit::Other;
}

// Runs the single cast behind the path checks, the run-off checks and the kick search: place the
// ball if needed, give it the cast velocity, take the first hit ahead, put the ball back, then
// describe the hit. An unknown ball returns a result with nothing filled in; a cast that meets
// nothing fills in just the heading and start.
PoolAIPathResult m2dPoolAI::castPath(const SearchContext& search, S32 id, CastStart startKind, const m2dVector& start,
                                     F32 heading)
{
   PoolAIPathResult result;
   m2dSceneObject* ball = findBall(id);
   if (!ball)
   {
      search.note("m2dPoolAI::checkpath current ball is invalid");
      return result;
   }
   result.heading = heading;
   m2dCollisionStatus status;
   bool hit;
   m2dVector velocity;
   {
      // The inner block ends the placement's life straight after the cast, so the ball is back
      // before the hit is described. Velocity and status are declared outside because they are
      // needed afterwards.
      BallPlacement placement(*ball);
      result.start = start;
      if (startKind == CastStart::WhereItLies)
         result.start = ball->getPosition();
      else
         placement.moveTo(start);
      ball->getPhysics().setLinearVelocity(headingDirection(heading) * CastSpeed);
      // The scene may have limited the speed.
      velocity = ball->getPhysics().getLinearVelocity();
      ++mCastCount;
      hit = firstHitAhead(*ball, velocity, status);
   }
   if (!hit)
      return result;
   if (!status.targetObject)
   {
      Con::printf("WTF THE DSTOBJECT OF CAST COLLISION DOESN'T EXIST!");
      return result;
   }
   result.hit = S32(status.targetObject->getId());
   if (search.debug)
      Con::printf("collision with %d", result.hit);
   result.normal = status.normal;
   // A cast from a rail contact starts touching the rail: only a clearly later contact
   // moves it.
   const bool fromRail = startKind == CastStart::FromRail;
   const bool later = fromRail ? m2dGreaterThan(status.time, 0.0f) : status.time > 0.0f;
   // The contact is the ball's position at the touch, not the spot where the surfaces meet. From x
   // = 0 at 500 units a second, a hit at time 0.02 gives x = 10.
   result.contact = later ? result.start + velocity * status.time : result.start;
   result.kind = classify(result.hit, !fromRail);
   return result;
}

// The distance runs to the aimed point, not to what the cast met first, so a blocked path still
// reports its planned length.
PoolAIPathResult m2dPoolAI::checkPath(const SearchContext& search, S32 ball, const m2dVector& aim)
{
   const m2dSceneObject* object = findBall(ball);
   const m2dVector from = object ? object->getPosition() : m2dVector::zero;
   PoolAIPathResult result = castPath(search, ball, CastStart::WhereItLies, from, computeHeading(from, aim));
   result.distance = distanceBetween(from, aim);
   return result;
}

PoolAIPathResult m2dPoolAI::checkPath2(const SearchContext& search, S32 ball, F32 heading, const m2dVector& start)
{
   return castPath(search, ball, CastStart::FromRail, start, heading);
}

PoolAIPathResult m2dPoolAI::checkPath3(const SearchContext& search, S32 ball, const m2dVector& from,
                                       const m2dVector& toward)
{
   PoolAIPathResult result = castPath(search, ball, CastStart::Moved, from, computeHeading(from, toward));
   result.distance = distanceBetween(from, toward);
   return result;
}

// Joins two casts, ball to rail and rail onward. What was hit, and where, comes from the second
// leg, while `heading` belongs to the first, the one the cue ball must be struck along. If the
// first leg met nothing, the kind is forced to None whatever the second cast found.
PoolAIPathResult m2dPoolAI::checkBankPath(const SearchContext& search, S32 ball, const PoolAIBankPoint& mirror,
                                          const m2dVector& ghost)
{
   const PoolAIPathResult toRail = checkPath(search, ball, m2dVector(mirror.x, mirror.y));
   const PoolAIPathResult fromRail = checkPath2(search, ball, mirror.heading, toRail.contact);
   PoolAIPathResult result = fromRail;
   result.kind = toRail.kind != PoolAIPathHit::None ? fromRail.kind : PoolAIPathHit::None;
   result.heading = toRail.heading;
   result.secondHeading = fromRail.heading;
   result.bank = toRail.contact;
   result.distance = distanceBetween(toRail.contact, ghost) + toRail.distance;
   return result;
}

//------------------------------------------------------------------------------
// Aim points

void m2dPoolAI::findBankPoints(const SearchContext& search, S32 ball, const m2dVector& aim)
{
   // Both lists are members refilled by each call, so a caller must finish with one set of banks
   // before asking for the next. An unknown ball leaves them empty.
   mBankCandidates.clear();
   mKeptBankPoints.clear();
   const m2dSceneObject* object = findBall(ball);
   if (!object)
      return;
   for (U32 line = 0; line < BankLineCount; ++line)
      mBankCandidates.push_back(mirrorAcross(BankLine(line), object->getPosition(), aim));
   // A bank stays when the line to its mirror point first meets something of kind Other, taken to
   // be the rail. A ball, smoothy or pocket in the way drops it, as does a cast that hits nothing.
   for (const PoolAIBankPoint& candidate : mBankCandidates)
      if (checkPath(search, ball, m2dVector(candidate.x, candidate.y)).kind == PoolAIPathHit::Other)
         mKeptBankPoints.push_back(candidate);
}

// Fills `bank` even when the answer is false, so callers read it only after a true result. Off the
// rail, the cue ball has to meet the wanted object ball within `tolerance` of the aim point, and
// the same line must hold in reverse.
bool m2dPoolAI::checkBankShot(const SearchContext& search, const PoolAIBankPoint& mirror, const m2dVector& aim,
                              S32 objectBall, F32 tolerance, PoolAIPathResult& bank)
{
   bank = checkBankPath(search, search.cueId, mirror, aim);
   if (bank.kind != PoolAIPathHit::Ball || bank.hit != objectBall || !(distanceBetween(aim, bank.contact) < tolerance))
      return false;
   // Back from the aim point, the cue ball must reach the same rail contact.
   const PoolAIPathResult back = checkPath3(search, search.cueId, aim, bank.bank);
   const F32 miss = distanceBetween(bank.bank, back.contact);
   if (back.kind == PoolAIPathHit::Other && miss < tolerance)
      return true;
   if (search.debug)
   {
      Con::printf("failed second sanity for checkPath3: %f", miss);
      Con::printf("bankPosition: %f %f, collisionPosition: %f %f", bank.bank.x, bank.bank.y, back.contact.x,
                  back.contact.y);
   }
   return false;
}

// Rings the ball with eight points one collision width from its centre, where the centre of an
// equally wide cue ball sits at contact. Step 2 is heading 90, which puts the point at (reach, 0)
// from the centre. The returned reference is to a member that the next call overwrites.
const Vector<Point2F>& m2dPoolAI::generateBallTargetList(S32 ball)
{
   mTargetPoints.clear();
   const m2dSceneObject* object = findBall(ball);
   if (!object)
   {
      Con::printf("error: generateBallTargetList - invalid ball id");
      return mTargetPoints;
   }
   const m2dPhysics& body = object->getPhysics();
   const F32 reach = body.getSize().x * body.getCollisionEllipseScale().x;
   for (S32 step = 0; step < 8; ++step)
   {
      const m2dVector point = object->getPosition() + headingDirection(F32(step * 45)) * reach;
      mTargetPoints.push_back(Point2F(point.x, point.y));
   }
   return mTargetPoints;
}

// Picks the pocket nearest in angle to the line the struck ball leaves on, judged by each pocket's
// first target and without looking for obstructions. With travel at 90 and pockets at 60 and 100,
// the angles are 30 and 10, so the second wins. Gives -1 when no pocket has targets.
S32 m2dPoolAI::findPocketByAngle(const m2dVector& ball, const m2dVector& contact) const
{
   const F32 travel = computeHeading(contact, ball);
   const bool debug = getAIConfig() && getAIConfig()->mDebug;
   S32 best = -1;
   F32 bestAngle = CutWindow;
   for (const PoolAIPocket& pocket : mPockets)
   {
      // A pocket without targets gives no direction to judge.
      if (pocket.targets.empty())
         continue;
      // The first pocket with a target is the fallback when none passes the angle test below.
      if (best < 0)
         best = pocket.id;
      const F32 angle = sideCheck(travel, computeHeading(ball, m2dVector(pocket.targets[0])), CutWindow, debug);
      if (angle > 0.0f && angle <= bestAngle)
      {
         bestAngle = angle;
         best = pocket.id;
      }
   }
   return best;
}

//------------------------------------------------------------------------------
// Searches

S32 m2dPoolAI::findPotentialShots()
{
   // Without settings no search starts and the result is 0. The context is built anew for each
   // search, so the cue ball is looked up as it is at that moment.
   const m2dPoolAIDatablock* config = getAIConfig("findPotentialShots");
   return config ? searchShots(SearchContext(*config)) : 0;
}

S32 m2dPoolAI::findPotentialSafeShots()
{
   const m2dPoolAIDatablock* config = getAIConfig("findPotentialSafeShots");
   return config ? searchSafeShots(SearchContext(*config)) : 0;
}

void m2dPoolAI::findPotentialComboShots()
{
   if (const m2dPoolAIDatablock* config = getAIConfig("findPotentialComboShots"))
      searchComboShots(SearchContext(*config));
}

void m2dPoolAI::findPotentialPaths()
{
   if (const m2dPoolAIDatablock* config = getAIConfig("findPotentialPaths"))
      searchPaths(SearchContext(*config));
}

bool m2dPoolAI::startPocketSearch(const SearchContext& search, const char* lookingFor) const
{
   if (mValidBallList.empty())
   {
      search.note("valid ball count is NULL!!!");
      search.note("no valid balls");
      return false;
   }
   if (mPockets.empty())
   {
      search.note("no pockets!");
      return false;
   }
   // `lookingFor` is itself the format string, so it must take two integers, the ball count and
   // then the pocket count. searchPaths passes null to print nothing.
   if (search.debug && lookingFor)
      Con::printf(lookingFor, mValidBallList.size(), mPockets.size());
   return true;
}

// The ball varies fastest, then the target, then the pocket. The loops run directly over the
// member lists, so a visitor must not add to or remove from them.
template <class Visit>
void m2dPoolAI::forEachTargetAndBall(Visit visit)
{
   for (const PoolAIPocket& pocket : mPockets)
      for (const Point2F& target : pocket.targets)
         for (S32 ball : mValidBallList)
            visit(pocket.id, m2dVector(target), ball);
}

PoolAIPathResult m2dPoolAI::castToTarget(const SearchContext& search, S32 ball, const m2dVector& target,
                                         bool pathsOnly)
{
   if (search.debug)
   {
      Con::printf("----------------------");
      Con::printf("casting from %d to %f %f", ball, target.x, target.y);
   }
   const PoolAIPathResult result = checkPath(search, ball, target);
   switch (result.kind)
   {
   case PoolAIPathHit::None: search.note("problem with checkPath"); break;
   case PoolAIPathHit::Pocket: search.note("ball collided with a pocket"); break;
   case PoolAIPathHit::Ball:
      if (pathsOnly)
         search.note("ball collided with another ball");
      break;
   default: search.note("ball collided with a rail or something..."); break;
   }
   return result;
}

// Returns the number of ball and target pairs tried, not of shots found: 3 balls and 6 pockets
// with 2 targets each give 36. The shot list is cleared before the checks, so an early return
// leaves no shots from an earlier search.
S32 m2dPoolAI::searchShots(const SearchContext& search)
{
   clearShotList();
   search.note("finding potential shots");
   if (!startPocketSearch(search, "looking for potential shots for %d balls and %d pockets") || !search.cueBall)
      return 0;
   S32 casts = 0;
   forEachTargetAndBall([&](S32 pocket, const m2dVector& target, S32 objectBall) {
      ++casts;
      const PoolAIPathResult toTarget = castToTarget(search, objectBall, target, false);
      // In a safe search, a ball whose way to the target is blocked is tried as well.
      if (toTarget.kind == PoolAIPathHit::Pocket || mSafeSearch)
         searchCueShots(search, objectBall, toTarget, target, pocket);
   });
   return casts;
}

// Looks for ways to bring the cue ball to the ghost position, first off each kept rail and then
// straight. A failed bank is just skipped, while a failed straight test leaves the method, so the
// straight shot has to come last.
void m2dPoolAI::searchCueShots(const SearchContext& search, S32 objectBall, const PoolAIPathResult& toTarget,
                               const m2dVector& target, S32 pocket)
{
   // For a ball at (0, 0), a target at (10, 0) and a width of 2, the ghost is (-2, 0), touching
   // the ball on the side away from the target.
   const m2dVector ghost = computeAimPoint(toTarget.start, target, search.cueWidth);
   const F32 ghostToTarget = computeHeading(ghost, target);

   findBankPoints(search, search.cueId, ghost);
   for (U32 k = 0; k < mKeptBankPoints.size(); ++k)
   {
      PoolAIPathResult bank;
      if (!checkBankShot(search, mKeptBankPoints[k], ghost, objectBall, ShotTolerance, bank))
         continue;
      // The cut is measured from the direction the cue ball arrives in after the rail, not the one
      // it is struck along.
      const F32 cut = sideCheck(bank.secondHeading, ghostToTarget, CutWindow, search.debug);
      if (cut > 0.0f && cueRunOffIsClear(search, ghost, bank.secondHeading, toTarget.start))
         addShot({.ball = objectBall, .heading = bank.heading, .objectHeading = ghostToTarget, .pocket = pocket,
                  .distanceA = bank.distance, .distanceB = toTarget.distance, .pathDistance = toTarget.distance,
                  .cutAngle = cut, .shotType = PoolAIShot::Bank, .aimX = ghost.x, .aimY = ghost.y, .hitKind = 1,
                  .firstHit = bank.hit},
                 search.config.mMaxCutAngle);
   }

   const PoolAIPathResult straight = checkPath(search, search.cueId, ghost);
   if (straight.kind == PoolAIPathHit::None)
      return search.note("problem with target check");
   if (straight.kind != PoolAIPathHit::Ball)
      return search.note("cue ball missed the object ball while aiming for the target");
   if (straight.hit != objectBall)
      return search.note("target obstructed by another ball");
   search.note("collided with object ball");
   // Hitting the right ball is not enough: a contact away from the ghost position would send it
   // off on a line other than the one to the target.
   if (!(distanceBetween(straight.contact, ghost) < ShotTolerance))
      return;
   search.note("the target was clear, checking if it is valid");
   const F32 cut = sideCheck(straight.heading, toTarget.heading, CutWindow, search.debug);
   if (!(cut > 0.0f))
      return;
   if (!cueRunOffIsClear(search, ghost, straight.heading, toTarget.start))
      return search.note("the cue ball would run into a ball to keep off");
   search.note("constructing a new shot");
   addShot({.ball = objectBall, .heading = straight.heading, .objectHeading = toTarget.heading, .pocket = pocket,
            .distanceA = toTarget.distance, .distanceB = straight.distance, .pathDistance = straight.distance,
            .cutAngle = cut, .shotType = PoolAIShot::Straight, .aimX = ghost.x, .aimY = ghost.y, .hitKind = 1,
            .firstHit = straight.hit},
           search.config.mMaxCutAngle);
}

S32 m2dPoolAI::searchSafeShots(const SearchContext& search)
{
   clearShotList();
   search.note("find potential safe shots called");
   if (!search.cueBall)
      return 0;
   if (mValidBallList.empty())
   {
      search.note("valid ball count is NULL!!!");
      return 0;
   }
   S32 points = 0;
   for (S32 ball : mValidBallList)
   {
      // A copy, because generateBallTargetList returns a reference to a list that it refills on
      // each call.
      const Vector<Point2F> ring = generateBallTargetList(ball);
      points += S32(ring.size());
      for (const Point2F& point : ring)
         searchSafeShotsAround(search, ball, m2dVector(point));
   }
   return points;
}

// `point` is where the cue ball's centre should be at contact. If the struck ball's own run would
// first meet a ball to avoid, the point is given up before the cue ball is cast. Otherwise each
// kept rail and the direct line can add a shot.
void m2dPoolAI::searchSafeShotsAround(const SearchContext& search, S32 ball, const m2dVector& point)
{
   const m2dSceneObject* object = findBall(ball);
   if (!object)
      return;
   const m2dVector ballPosition = object->getPosition();
   // The struck ball goes off along the line of centres.
   if (!runsClear(search, ball, ballPosition, ballPosition - point))
      return search.note("the object ball would run into a ball to keep off");
   findBankPoints(search, search.cueId, point);
   if (search.debug)
      Con::printf("found %d legal banks", mKeptBankPoints.size());
   for (U32 k = 0; k < mKeptBankPoints.size(); ++k)
   {
      PoolAIPathResult bank;
      if (!checkBankShot(search, mKeptBankPoints[k], point, ball, SafeBankTolerance, bank) ||
          !cueRunOffIsClear(search, bank.contact, bank.secondHeading, ballPosition))
         continue;
      search.note("constructing a new shot");
      // No path to a target was cast, so objectHeading, cutAngle and pathDistance are fixed
      // values, and the pocket is merely the one findPocketByAngle picks for the struck ball's
      // direction.
      addShot({.ball = ball, .heading = bank.heading, .objectHeading = 1.0f,
               .pocket = findPocketByAngle(ballPosition, point), .distanceA = bank.distance,
               .distanceB = bank.distance, .pathDistance = 0.0f, .cutAngle = 1.0f, .shotType = PoolAIShot::Bank,
               .aimX = point.x, .aimY = point.y, .hitKind = 1, .firstHit = bank.hit},
              search.config.mMaxCutAngle);
      search.note("the target was clear, checking if it is valid");
   }

   const PoolAIPathResult direct = checkPath(search, search.cueId, point);
   if (direct.kind != PoolAIPathHit::None && direct.hit == ball &&
       distanceBetween(direct.contact, point) < SafeDirectTolerance &&
       cueRunOffIsClear(search, direct.contact, direct.heading, ballPosition))
      addShot({.ball = ball, .heading = direct.heading, .objectHeading = 1.0f,
               .pocket = findPocketByAngle(ballPosition, point), .distanceA = direct.distance, .distanceB = 0.0f,
               .pathDistance = 0.0f, .cutAngle = 1.0f, .shotType = PoolAIShot::Straight, .aimX = point.x,
               .aimY = point.y, .hitKind = S32(direct.kind), .firstHit = direct.hit},
              search.config.mMaxCutAngle);
}

// Judges a run by its first contact alone; what happens after a rail is not followed. With no
// balls to avoid, or a run shorter than MinRunOff, it answers true without a cast.
bool m2dPoolAI::runsClear(const SearchContext& search, S32 ball, const m2dVector& from, const m2dVector& run)
{
   if (mAvoidBallList.empty() || run.len() < MinRunOff)
      return true;
   const PoolAIPathResult path =
      castPath(search, ball, CastStart::Moved, from, computeHeading(m2dVector::zero, run));
   return path.kind != PoolAIPathHit::Ball || !contains(mAvoidBallList, path.hit);
}

// Takes away the part of the arrival direction along the line of centres, which passes to the
// object ball; the rest is the cue ball's run. Arriving at heading 90 on a ball whose centre lies
// at heading 45 leaves (0.5, 0.5), so length 0.71 and heading 135. A head-on hit leaves nothing
// and counts as clear.
bool m2dPoolAI::cueRunOffIsClear(const SearchContext& search, const m2dVector& contact, F32 arrival,
                                 const m2dVector& objectBall)
{
   m2dVector centres = objectBall - contact;
   centres.normalise();
   const m2dVector along = headingDirection(arrival);
   return runsClear(search, search.cueId, contact, along - centres * along.dot(centres));
}

// Needs a cue ball in the context, which both callers test for. Returns 0 when no ball is met,
// whether the line ran out of cushions, hit nothing or stopped at a smoothy.
S32 m2dPoolAI::firstBallStruck(const SearchContext& search, F32 heading, U32 cushions)
{
   // Without english the cue ball runs straight and leaves each cushion as a mirror
   // would, and nothing else moves before it meets a ball: its line, cushion after
   // cushion, finds the ball it meets first. The line crosses the pockets: a ball that
   // only touches one rolls on.
   m2dSceneObject& cue = *search.cueBall;
   // Kept so the mask can be put back after the casts. A return added between the two
   // setCollisionMasks calls would leave the cue ball passing through pockets.
   const U32 groups = cue.getCollisionGroupMask();
   U32 pocketGroups = 0;
   for (const PoolAIPocket& pocket : mPockets)
      if (const m2dSceneObject* object = findBall(pocket.id))
         pocketGroups |= object->getGroupBit();
   cue.setCollisionMasks(groups & ~pocketGroups, cue.getCollisionLayerMask());
   PoolAIPathResult line = castPath(search, search.cueId, CastStart::WhereItLies, cue.getPosition(), heading);
   // One cast for the opening leg and one more for each cushion, so 3 cushions take at most 4
   // casts. The first hit that is not Other ends the line.
   for (U32 cushion = 0; cushion < cushions && line.kind == PoolAIPathHit::Other; ++cushion)
   {
      const m2dVector in = headingDirection(line.heading);
      // Mirrors the direction in the cushion, given a normal of unit length: (0.6, -0.8) on the
      // normal (0, 1) has a dot product of -0.8 and leaves as (0.6, 0.8).
      const m2dVector out = in - line.normal * (2.0f * in.dot(line.normal));
      line = castPath(search, search.cueId, CastStart::FromRail, line.contact, computeHeading(m2dVector::zero, out));
   }
   cue.setCollisionMasks(groups, cue.getCollisionLayerMask());
   return line.kind == PoolAIPathHit::Ball ? line.hit : 0;
}

// Takes the first heading that fits, in steps of 2 degrees. The first sweep wants a valid ball
// within 3 cushions; the second accepts whatever is not on the avoid list, including a line that
// meets no ball. When both sweeps fail, `heading` is unchanged but `struck` holds the last try.
bool m2dPoolAI::findKickHeading(const SearchContext& search, F32& heading, S32& struck)
{
   if (!search.cueBall)
      return false;
   // Two full sweeps can cost 180 x 4 + 180 x 41 = 8100 casts.
   for (const bool legal : {true, false})
      for (S32 degrees = 0; degrees < 360; degrees += 2)
      {
         struck = firstBallStruck(search, F32(degrees), legal ? MaxKickCushions : MaxCushionsBeforeContact);
         if (legal ? contains(mValidBallList, struck) : !contains(mAvoidBallList, struck))
         {
            heading = F32(degrees);
            return true;
         }
      }
   return false;
}

// Answers true when there is nothing to judge by: no valid balls, no cue ball, or a line that
// meets no ball. It is false when the first ball met is not in the valid list.
bool m2dPoolAI::strikesLegally(const SearchContext& search, F32 heading)
{
   if (mValidBallList.empty() || !search.cueBall)
      return true;
   const S32 struck = firstBallStruck(search, heading, MaxCushionsBeforeContact);
   return struck == 0 || contains(mValidBallList, struck);
}

void m2dPoolAI::searchComboShots(const SearchContext& search)
{
   clearShotList();
   Con::printf("potential combo ball count: %d", mComboBallList.size());
   if (!search.cueBall)
      return;
   for (S32 comboBall : mComboBallList)
      for (const PoolAIPocket& pocket : mPockets)
         for (const Point2F& target : pocket.targets)
         {
            const PoolAIPathResult toTarget = checkPath(search, comboBall, m2dVector(target));
            if (toTarget.kind == PoolAIPathHit::Pocket)
               searchComboShotsFor(search, comboBall, toTarget, m2dVector(target), pocket.id);
         }
}

// Works backwards from the pocket: where the object ball must touch the combo ball, whether it
// gets there, then where the cue ball must touch the object ball, off a rail or straight. cueWidth
// serves for both ghost positions, so the balls are taken to be equally wide.
void m2dPoolAI::searchComboShotsFor(const SearchContext& search, S32 comboBall, const PoolAIPathResult& toTarget,
                                    const m2dVector& target, S32 pocket)
{
   const m2dVector comboGhost = computeAimPoint(toTarget.start, target, search.cueWidth);
   if (mValidBallList.empty())
   {
      Con::printf("valid ball count is NULL!!!");
      return;
   }
   for (S32 objectBall : mValidBallList)
   {
      if (objectBall == comboBall)
         continue;
      const PoolAIPathResult carom = checkPath(search, objectBall, comboGhost);
      if (carom.kind == PoolAIPathHit::None)
      {
         Con::printf("problem with target check");
         continue;
      }
      // The object ball must reach this very combo ball at its ghost position, with a cut of at
      // most 60 degrees; sideCheck turns negative above that.
      if (carom.kind != PoolAIPathHit::Ball || carom.hit != comboBall ||
          !(distanceBetween(carom.contact, comboGhost) < ShotTolerance) ||
          !(sideCheck(carom.heading, toTarget.heading, ComboCutWindow, search.debug) >= 0.0f))
         continue;
      const m2dVector ghost = computeAimPoint(carom.start, carom.contact, search.cueWidth);
      const F32 ghostToTarget = computeHeading(ghost, target);

      findBankPoints(search, search.cueId, ghost);
      for (U32 k = 0; k < mKeptBankPoints.size(); ++k)
      {
         PoolAIPathResult bank;
         if (!checkBankShot(search, mKeptBankPoints[k], ghost, objectBall, ShotTolerance, bank))
            continue;
         const F32 cut = sideCheck(bank.secondHeading, carom.heading, ComboCutWindow, search.debug);
         // `ball` names the combo ball, the one bound for the pocket, while `firstHit` is the
         // object ball the cue ball strikes.
         if (cut >= 0.0f)
            addShot({.ball = comboBall, .heading = bank.heading, .objectHeading = ghostToTarget, .pocket = pocket,
                     .distanceA = toTarget.distance + bank.distance, .distanceB = carom.distance,
                     .pathDistance = carom.distance, .cutAngle = cut, .shotType = PoolAIShot::ComboBank,
                     .aimX = ghost.x, .aimY = ghost.y, .hitKind = 1, .firstHit = bank.hit},
                    search.config.mMaxCutAngle);
      }

      const PoolAIPathResult straight = checkPath(search, search.cueId, ghost);
      if (straight.kind != PoolAIPathHit::Ball || straight.hit != objectBall ||
          !(distanceBetween(straight.contact, ghost) < ShotTolerance))
         continue;
      const F32 cut = sideCheck(straight.heading, carom.heading, ComboCutWindow, search.debug);
      if (cut >= 0.0f)
         addShot({.ball = comboBall, .heading = straight.heading, .objectHeading = carom.heading, .pocket = pocket,
                  .distanceA = straight.distance, .distanceB = carom.distance, .pathDistance = toTarget.distance,
                  .cutAngle = cut, .shotType = PoolAIShot::ComboStraight, .aimX = ghost.x, .aimY = ghost.y,
                  .hitKind = 1, .firstHit = straight.hit},
                 search.config.mMaxCutAngle);
   }
}

// Lists the balls with an open line to a pocket without casting the cue ball, so it works when
// there is none. The cue ball's side of each shot is therefore filled with fixed values: heading,
// aim point and distanceA are 0.
void m2dPoolAI::searchPaths(const SearchContext& search)
{
   clearShotList();
   if (!startPocketSearch(search, nullptr))
      return;
   forEachTargetAndBall([&](S32 pocket, const m2dVector& target, S32 objectBall) {
      const PoolAIPathResult toTarget = castToTarget(search, objectBall, target, true);
      if (toTarget.kind == PoolAIPathHit::Pocket)
         addShot({.ball = objectBall, .heading = 0.0f, .objectHeading = toTarget.heading, .pocket = pocket,
                  .distanceA = 0.0f, .distanceB = toTarget.distance, .pathDistance = 0.0f, .cutAngle = 1.0f,
                  .shotType = PoolAIShot::Straight, .aimX = 0.0f, .aimY = 0.0f, .hitKind = 1, .firstHit = 1},
                 search.config.mMaxCutAngle);
   });
}
