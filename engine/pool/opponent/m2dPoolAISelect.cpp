// The computer opponent's choice: a search, then one recorded shot ranked by its
// distance and cut angle, made human by an aim offset, a mojo-dependent spread and a
// power drawn for its length, and handed to the cue variables. Every draw comes from
// the script's global generator, which setRandomSeed seeds, so a seeded match plays
// the same shots.
#include "pool/opponent/m2dPoolAI.h"

#include "pool/table/m2dPoolFrame.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "math/mRandom.h"

#include <algorithm>

using namespace m2dPoolAIGeometry;

namespace
{
/// The fallback of a preferred normal or safe shot type.
S32 fallbackType(S32 preferred)
{
   // Every value other than Straight falls back to Straight, including 0, although chooseByType
   // ranks all shots for 0 and never reaches the fallback.
   return preferred == PoolAIShot::Straight ? PoolAIShot::Bank : PoolAIShot::Straight;
}

/// A fraction in [0, 1) of the global generator.
F32 drawFraction()
{
   // Each call advances the shared generator, so adding, dropping or reordering calls shifts every
   // later draw of a seeded match.
   return gRandGen.randF();
}
} // namespace

//------------------------------------------------------------------------------
// Ranking

bool m2dPoolAI::selectShotByRank(const Vector<S32>& ids)
{
   const m2dPoolAIDatablock* config = getAIConfig("selectShotByRank");
   // Without a configuration nothing is ranked and mSelected keeps its value.
   return config && selectShotByRank(*config, ids);
}

F32 m2dPoolAI::computeMojoAccuracy(F32 accuracy) const
{
   const m2dPoolAIDatablock* config = getAIConfig("computeMojoAccuracy");
   return config ? computeMojoAccuracy(*config, accuracy) : 0.0f;
}

F32 m2dPoolAI::computeShotPower(F32 distance, F32 cutAngle) const
{
   const m2dPoolAIDatablock* config = getAIConfig("computeShotPower");
   return config ? computeShotPower(*config, distance, cutAngle) : 0.0f;
}

// One pass finds both the lowest and the highest rank, the skill picks one of them, and the
// recorded shot's heading and power are then rewritten in place. Ranking the same shot twice would
// add a second aim error on top of the first.
bool m2dPoolAI::selectShotByRank(const m2dPoolAIDatablock& config, const Vector<S32>& ids)
{
   S32 lowest = -1;
   S32 highest = -1;
   F32 lowestRank = 0.0f;
   F32 highestRank = 0.0f;
   for (S32 id : ids)
   {
      // An id is used as an index into mShots, so ids outside the list are skipped. If none is
      // left, the function fails below before it touches mSelected.
      if (id < 0 || id >= S32(mShots.size()))
         continue;
      const PoolAIShot& shot = mShots[id];
      // With weights 1 for distance and 2 for angle, a shot with distanceA 30 and cutAngle 20
      // ranks 30 + 40 = 70.
      const F32 rank = config.mDistance * shot.distanceA + config.mAngle * shot.cutAngle;
      // Ties go to the later shot at the bottom and to the earlier one at the top.
      if (lowest < 0 || rank <= lowestRank)
      {
         lowest = id;
         lowestRank = rank;
      }
      if (highest < 0 || rank > highestRank)
      {
         highest = id;
         highestRank = rank;
      }
   }
   if (lowest < 0)
      return false;
   // Only a skill of exactly 3 takes the lowest rank; every other value, 2.9 as well as 4, takes
   // the highest.
   if (config.mSkill == 3.0f)
      mSelected = lowest;
   else
   {
      mSelected = highest;
      if (config.mDebug)
         Con::printf("selected shot rank %f", highestRank);
   }
   PoolAIShot& shot = mShots[mSelected];

   F32 offset;
   // The unsigned cast keeps the remainder from being negative. A draw of 205 gives 205 % 101 = 3
   // and 3 % 4 = 3, the default case. Of the 101 remainders 26 lead to case 0 and 25 to each other
   // case.
   switch ((U32(gRandGen.randI()) % 101) % 4)
   {
   case 0: offset = config.mBaseAccuracy.x; break;
   case 1: offset = -config.mBaseAccuracy.x; break;
   case 2: offset = config.mBaseAccuracy.y; break;
   default: offset = -config.mBaseAccuracy.y; break;
   }
   const F32 spread = computeMojoAccuracy(config, config.mAccuracy);
   // Drawn even without a spread, so the sequence of draws never depends on the mojo.
   const F32 scatter = -spread + drawFraction() * 2.0f * spread;
   // The aim may be off, but never so that the line struck first meets a ball it may
   // not strike: then the error shrinks until the line is legal (at worst none).
   const SearchContext search(config);
   // With offset 4 and scatter 2 the headings tried are 6, 3 and 0 away from the recorded one. The
   // last share is taken without a test, so the loop always ends with a heading set.
   for (const F32 share : {1.0f, 0.5f, 0.0f})
   {
      const F32 heading = wrapHeading(shot.heading + (offset + scatter) * share);
      if (share == 0.0f || strikesLegally(search, heading))
      {
         shot.heading = heading;
         break;
      }
   }
   // The power is drawn after the aim, an order that belongs to the seeded sequence.
   shot.power = computeShotPower(config, shot.pathDistance + shot.totalDistance, shot.cutAngle);
   return true;
}

// The spread is 0 until the mojo exceeds the threshold; beyond it, effect 1 widens the spread and
// effect 2 narrows it. With accuracy 1, threshold 50, modifier 0.1 and mojo 70, effect 1 gives 1 +
// 2 = 3, while effect 2 gives 1 - 2 = -1, which is clamped to 0. Any other effect also ends at 0.
F32 m2dPoolAI::computeMojoAccuracy(const m2dPoolAIDatablock& config, F32 accuracy) const
{
   if (config.mMojoEffect == 0.0f || mMojo <= config.mMojoThreshold)
      return 0.0f;
   const F32 above = mMojo - config.mMojoThreshold;
   F32 spread = 0.0f;
   if (config.mMojoEffect == 1.0f)
      spread = accuracy + above * config.mMojoAccuracyModifier;
   else if (config.mMojoEffect == 2.0f)
      spread = accuracy - above * config.mMojoAccuracyModifier;
   return spread < 0.0f ? 0.0f : spread;
}

// Long or hard shots get the upper power, short ones the lower, and those between a random power
// in the range. With mPower 0.4 to 0.9, mPowerDistance 20 to 60 and mPowerRating 90, a distance of
// 50 and a cut of 45 sum to 95 and give 0.9; a cut of 10 and a fraction of 0.5 give 0.65.
F32 m2dPoolAI::computeShotPower(const m2dPoolAIDatablock& config, F32 distance, F32 cutAngle) const
{
   F32 power;
   // This test comes first, so a short shot with a large cut still gets full power: 15 + 80
   // reaches a rating of 90.
   if (distance >= config.mPowerDistance.y || distance + cutAngle >= config.mPowerRating)
      power = config.mPower.y;
   else if (distance <= config.mPowerDistance.x)
      power = config.mPower.x;
   else
      power = config.mPower.x + drawFraction() * (config.mPower.y - config.mPower.x);
   // This draw happens for every shot, unlike the one above. The fraction stays below 1, so a
   // probability of 1 always adjusts. The factor is applied last and may take the power outside
   // mPower.
   if (config.mPowerAdjustProbability * 10.0f >= drawFraction() * 10.0f)
      power *= config.mPowerAdjust;
   return power;
}

//------------------------------------------------------------------------------
// Choosing by type

bool m2dPoolAI::rankAll(const m2dPoolAIDatablock& config)
{
   // The collected ids must be positions in mShots, because selectShotByRank indexes with them.
   Vector<S32> ids;
   for (const PoolAIShot& shot : mShots)
      ids.push_back(shot.id);
   return selectShotByRank(config, ids);
}

// Ranks only shots of the preferred type, and turns to the fallback type when there are none.
// Shots of other types are considered only when preferred is 0, and in that case preferredFound is
// not written.
bool m2dPoolAI::chooseByType(const m2dPoolAIDatablock& config, S32 preferred, S32 fallback, bool* preferredFound)
{
   if (preferred == 0)
      return rankAll(config);
   for (S32 type : {preferred, fallback})
   {
      Vector<S32> ids;
      for (const PoolAIShot& shot : mShots)
         if (shot.shotType == type)
            ids.push_back(shot.id);
      if (preferredFound && type == preferred)
         *preferredFound = !ids.empty();
      // The first type with any shot decides the result; the fallback is not tried after it.
      if (!ids.empty())
         return selectShotByRank(config, ids);
   }
   return false;
}

//------------------------------------------------------------------------------
// Selections

bool m2dPoolAI::selectShot()
{
   const m2dPoolAIDatablock* config = getAIConfig("selectShot");
   if (!config)
      return false;
   // The old choice is dropped first, so a search that finds nothing leaves no shot selected.
   // mSafeSearch outlives the call and may still be set by a safe selection, so it is reset before
   // the search.
   mSelected = -1;
   mSafeSearch = false;
   const SearchContext search(*config);
   searchShots(search);
   if (mShots.empty())
   {
      // The second search runs only in call-shot mode and only after the first one recorded
      // nothing.
      if (!mCallShot)
         return false;
      searchPaths(search);
      if (mShots.empty())
         return false;
   }
   const S32 preferred = m2dPoolAIDatablock::asInteger(config->mShotType);
   return chooseByType(*config, preferred, fallbackType(preferred), nullptr);
}

bool m2dPoolAI::selectComboShot()
{
   const m2dPoolAIDatablock* config = getAIConfig("selectComboShot");
   if (!config)
      return false;
   mSelected = -1;
   mSafeSearch = false;
   searchComboShots(SearchContext(*config));
   if (mShots.empty())
      return false;
   if (config->mDebug)
      Con::printf("selecting shot by type");
   // 1 prefers the straight combination, 2 the bank; any other value has no preference.
   S32 preferred = 0;
   S32 fallback = 0;
   switch (m2dPoolAIDatablock::asInteger(config->mComboShotType))
   {
   case 1: preferred = PoolAIShot::ComboStraight; fallback = PoolAIShot::ComboBank; break;
   case 2: preferred = PoolAIShot::ComboBank; fallback = PoolAIShot::ComboStraight; break;
   default: break;
   }
   // Stays false without a preference, so the messages below appear only when the preferred type
   // had shots.
   bool preferredFound = false;
   const bool selected = chooseByType(*config, preferred, fallback, &preferredFound);
   if (preferredFound && config->mDebug)
      Con::printf(selected ? "suceeded in selecting a shot" : "problem selecting a shot");
   return selected;
}

bool m2dPoolAI::chooseSafeShot(const m2dPoolAIDatablock& config)
{
   const S32 preferred = m2dPoolAIDatablock::asInteger(config.mShotType);
   if (preferred == 0 && config.mDebug)
      Con::printf("selecting shot by rank with no pref");
   chooseByType(config, preferred, fallbackType(preferred), nullptr);
   // The answer is read from mSelected, which works only because selectSafeShot set it to -1
   // before searching.
   return mSelected >= 0;
}

// Goes through three stages: the ordinary search in safe mode, the search without a pocket, then a
// random ball. A later stage runs only if the earlier one recorded no shot; a failed choice among
// recorded shots is returned as it is.
bool m2dPoolAI::selectSafeShot()
{
   const m2dPoolAIDatablock* config = getAIConfig("selectSafeShot");
   if (!config)
      return false;
   mSelected = -1;
   mSafeSearch = true;
   const SearchContext search(*config);
   searchShots(search);
   if (config->mDebug)
      Con::printf("found %d potential safe shots", mShots.size());
   if (!mShots.empty())
   {
      search.note("ATTEMPTING TO SELECT A LEGAL SAFE SHOT");
      return chooseSafeShot(*config);
   }
   search.note("DOH no safe shots");
   searchSafeShots(search);
   if (!mShots.empty())
   {
      search.note("ATTEMPTING TO SELECT A SAFE SHOT WITH NO POCKET");
      return chooseSafeShot(*config);
   }
   search.note("SELECTED A RANDOM BALL TO SHOOT AT SINCE THERE ARE NO OTHER SAFE SHOTS");
   return selectRandomSafeShot(search);
}

bool m2dPoolAI::selectRandomSafeShot(const SearchContext& search)
{
   // Only a ball it may strike first: a safety is no excuse for an illegal shot.
   const Vector<S32>& candidates = mValidBallList.empty() ? mBallList : mValidBallList;
   // An empty list must stop here, since the draw below would otherwise get an upper bound of -1.
   if (!search.cueBall || candidates.empty())
      return false;
   S32 ball = candidates[Math::randomInRange(0, S32(candidates.size()) - 1)];
   // A ball that no longer exists has no points around it.
   if (generateBallTargetList(ball).size() < 8)
      return false;
   // The point is copied because findLegalPoint generates the target lists of other balls.
   m2dVector point(mTargetPoints[Math::randomInRange(0, 7)]);
   const m2dVector cue = search.cueBall->getPosition();
   // A drawn point whose line meets a ball it may not strike gives way to the first
   // point around a ball it may strike whose line is legal, else to a kick.
   const auto findLegalPoint = [&] {
      // Candidates are tried in list order and their points in generated order, so this search
      // uses no random draw.
      for (S32 candidate : candidates)
         for (const Point2F& around : generateBallTargetList(candidate))
            if (strikesLegally(search, computeHeading(cue, m2dVector(around))))
            {
               ball = candidate;
               point = m2dVector(around);
               return;
            }
      F32 kick;
      S32 struck;
      // Without a kick, the drawn ball and point stay as they were.
      if (!findKickHeading(search, kick, struck))
         return;
      // One cue ball width along the kick, so that computeHeading from the cue ball to this point
      // yields the kick heading again. A struck value of 0 names no ball, and the drawn one is
      // kept.
      point = cue + headingDirection(kick) * search.cueWidth;
      if (struck != 0)
         ball = struck;
   };
   if (!strikesLegally(search, computeHeading(cue, point)))
      findLegalPoint();
   // Looked up only now, because findLegalPoint may have changed the ball.
   const m2dSceneObject* object = dynamic_cast<m2dSceneObject*>(Sim::findObject(SimObjectId(ball)));
   if (!object)
      return false;
   const F32 heading = computeHeading(cue, point);
   // The values of 1 merely fill the record: this shot is selected directly and never ranked by
   // them.
   addShot({.ball = ball, .heading = heading, .objectHeading = 1.0f,
            .pocket = findPocketByAngle(object->getPosition(), point), .distanceA = 1.0f, .distanceB = 1.0f,
            .pathDistance = 1.0f, .cutAngle = 1.0f, .shotType = PoolAIShot::Straight, .aimX = point.x,
            .aimY = point.y, .hitKind = 1, .firstHit = ball},
           search.config.mMaxCutAngle);
   // A largest cut angle below 1 drops even this shot.
   if (mShots.empty())
      return false;
   mSelected = S32(mShots.size()) - 1;
   // Power from 0.3 up to 1: a fraction of 0.5 gives 0.65.
   mShots[mSelected].power = 0.3f + 0.7f * drawFraction();
   return true;
}

// Records one shot for each valid ball whose path meets a valid ball, then picks one at random. No
// ranking takes place, so the break gets no aim error.
bool m2dPoolAI::selectBreakShot()
{
   const m2dPoolAIDatablock* config = getAIConfig("selectBreakShot");
   if (!config)
      return false;
   clearShotList();
   if (mValidBallList.empty())
   {
      if (config->mDebug)
         Con::printf("valid ball count is NULL!!!");
      return false;
   }
   if (config->mDebug)
      Con::printf("break shot considering %d balls", mValidBallList.size());
   const SearchContext search(*config);
   const S32 firstPocket = mPockets.empty() ? -1 : mPockets[0].id;
   for (S32 ball : mValidBallList)
   {
      const m2dSceneObject* object = dynamic_cast<m2dSceneObject*>(Sim::findObject(SimObjectId(ball)));
      if (!object)
         continue;
      const m2dVector position = object->getPosition();
      const PoolAIPathResult path = checkPath(search, search.cueId, position);
      const bool hitsValidBall =
         std::find(mValidBallList.begin(), mValidBallList.end(), path.hit) != mValidBallList.end();
      // The ball met may differ from the one aimed at, as long as it is itself in the valid list.
      if (path.kind == PoolAIPathHit::None || !hitsValidBall)
         continue;
      addShot({.ball = ball, .heading = path.heading, .objectHeading = 1.0f, .pocket = firstPocket,
               .distanceA = path.distance, .distanceB = 0.0f, .pathDistance = 0.0f, .cutAngle = 1.0f,
               .shotType = PoolAIShot::Straight, .aimX = position.x, .aimY = position.y,
               .hitKind = S32(path.kind), .firstHit = path.hit},
              config->mMaxCutAngle);
   }
   if (mShots.empty())
      return false;
   mSelected = Math::randomInRange(0, S32(mShots.size()) - 1);
   // Power from 0.8 to just under 1: a fraction of 0.5 gives about 0.9.
   mShots[mSelected].power = 0.8f + 0.19999999f * drawFraction();
   return true;
}

// Picks the smallest cut angle from the shots an earlier search left in mShots; it does not search
// itself and adds no aim error.
void m2dPoolAI::selectShotByAngle()
{
   const m2dPoolAIDatablock* config = getAIConfig("selectShotByAngle");
   if (!config)
      return;
   Vector<S32> ids;
   for (const PoolAIShot& shot : mShots)
      ids.push_back(shot.id);
   // The ids are sorted rather than the shots, since ids index mShots. The stable sort lets the
   // earlier shot win a tie.
   std::stable_sort(ids.begin(), ids.end(),
                    [this](S32 a, S32 b) { return mShots[a].cutAngle < mShots[b].cutAngle; });
   if (config->mDebug)
   {
      Con::printf("sorted shots by angleDifference:");
      for (S32 id : ids)
         Con::printf("id: %d angle: %f", id, mShots[id].cutAngle);
   }
   if (ids.empty())
   {
      if (config->mDebug)
         Con::printf("selectShotByAngle: shot list is empty");
      return;
   }
   mSelected = ids[0];
   PoolAIShot& shot = mShots[mSelected];
   shot.power = config->mPower.x + drawFraction() * (config->mPower.y - config->mPower.x);
   if (config->mDebug)
      Con::printf(shot.shotType == PoolAIShot::Straight ? "shooting a straight shot" : "shooting a BANK shot");
}

// Hands the selected shot to the shared cue state. Without a selection the former angle and power
// remain, and cueEnglish is not changed in either case.
void m2dPoolAI::adjustCueStick()
{
   if (const PoolAIShot* shot = getSelectedShot())
   {
      gPoolFrame.cueAngle = shot->heading;
      gPoolFrame.cuePower = shot->power;
   }
}
