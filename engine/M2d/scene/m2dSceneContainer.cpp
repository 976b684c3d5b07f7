#include "M2d/scene/m2dSceneContainer.h"

#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneStats.h"
#include "console/console.h"
#include "console/objects/simRecordPool.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
bool isUsableBinSize(F32 binSize)
{
   return std::isfinite(binSize) && binSize > 0.0f;
}

static_assert(m2dSceneContainer::MaxBinCount <= 1024, "bin places keep ranges in 10 bits");
static_assert(sizeof(m2dBinPlace) == 32, "two bin places to a cache line");

/// The object filter of the pick queries, in its order, up to the test whether the
/// query saw the object already.
bool passesPickFilter(const m2dBinPlace& place, U32 layerMask, U32 groupMask, bool includeInvisible,
                      bool pickableOnly)
{
   if (!place.enabled || place.deleteRequested)
      return false;
   if (pickableOnly && !place.pickable)
      return false;
   if (!includeInvisible && !place.visible)
      return false;
   return (place.groupBit() & groupMask) && (place.layerBit() & layerMask);
}

/// The record pool of the objects' spatial states: records of objects made one after
/// another lie side by side.
using SpatialStatePool = SimRecordPool<m2dSpatialState, 64 * 1024>;

/// The first index at or after a range's start (below the count) that lies in the
/// circular range of `span + 1` indices from `first`; past the count it stands for the
/// index modulo the count. Without divisions: this runs for every place a query meets.
U32 firstInRange(U32 start, U32 first, U32 span, U32 count)
{
   const U32 offset = start >= first ? start - first : start + count - first;
   if (offset <= span)
      return start;
   return start + (first >= start ? first - start : first + count - start);
}

/// The wrapped position of a value within one wrap length either side of the origin:
/// the value itself from zero on, else one wrap length up (the remainder fmod would
/// give, exact there), kept below the wrap length when that rounds up to it.
F32 wrapNear(F32 value, F32 totalSize)
{
   if (value >= 0.0f)
      return value;
   const F32 wrapped = value + totalSize;
   return wrapped >= totalSize ? totalSize - 0.01f : wrapped;
}

} // namespace

/// The filter and the exact test of one line query.
struct m2dSceneContainer::LineQuery
{
   LineQuery(const m2dVector& inStart, const m2dVector& inEnd, U32 inLayerMask, U32 inGroupMask,
             bool inIncludeInvisible, Callback inCallback, void* inData)
      : start(inStart), end(inEnd), layerMask(inLayerMask), groupMask(inGroupMask),
        includeInvisible(inIncludeInvisible), callback(inCallback), data(inData),
        low(std::min(inStart.x, inEnd.x), std::min(inStart.y, inEnd.y)),
        high(std::max(inStart.x, inEnd.x), std::max(inStart.y, inEnd.y)),
        normal(inStart.y - inEnd.y, inEnd.x - inStart.x)
   {
      // Rounding must never reject a box the exact shape test would meet; the slack
      // grows with the segment as the products of the separation test do.
      slack = 0.0001f * (std::fabs(normal.x) + std::fabs(normal.y));
   }

   /// Whether the segment may meet the box: a separating-axis test on the box's axes
   /// and the segment's normal, without a division. Only a prefilter: the object's
   /// own cast decides.
   bool mayMeet(const RectF& box) const
   {
      if (box.point.x > high.x || box.point.y > high.y || box.point.x + box.extent.x < low.x ||
          box.point.y + box.extent.y < low.y)
         return false;
      const F32 halfX = box.extent.x * 0.5f;
      const F32 halfY = box.extent.y * 0.5f;
      const F32 distance = normal.x * (box.point.x + halfX - start.x) + normal.y * (box.point.y + halfY - start.y);
      const F32 reach = std::fabs(normal.x) * halfX + std::fabs(normal.y) * halfY;
      return std::fabs(distance) <= reach + slack;
   }

   /// True the first time an object is offered. An object lying in several bins is
   /// offered once from each: the objects offered so far are kept here, so that telling
   /// the repeats costs no read of the objects' own memory (a cache miss each, which
   /// weighed most on a busy machine); past the table's room the object's query key
   /// takes over.
   bool firstOffer(m2dSceneObject* object, U32 queryKey)
   {
      const uintptr_t bits = reinterpret_cast<uintptr_t>(object);
      U32 slot = U32((bits >> 4) ^ (bits >> 12)) & (OfferedSlots - 1);
      for (;; slot = (slot + 1) & (OfferedSlots - 1))
      {
         if (offered[slot] == object)
            return false;
         if (!offered[slot])
            break;
      }
      if (offeredCount < MaxOffered)
      {
         offered[slot] = object;
         ++offeredCount;
         return true;
      }
      m2dContainerEntry& entry = object->mState.entry;
      if (entry.queryKey == queryKey)
         return false;
      entry.queryKey = queryKey;
      return true;
   }

   /// Queues an object that passed the filter for its shape test; the queue is tested
   /// when full or when the query ends. Its body is asked for meanwhile.
   void queueCandidate(m2dSceneObject* object)
   {
      object->getPhysics().prefetchForLineCast();
      object->prefetchStateLink();
      candidates[candidateCount++] = object;
      if (candidateCount == BatchSize)
         testCandidates();
   }

   /// The shape test of the queued objects, in the order they were queued; each one
   /// the line meets takes its pick fraction and is reported.
   void testCandidates()
   {
      // The polygon and the spatial state lie apart from the body: asked for a few
      // objects ahead, once the body (queued earlier) is likely at hand.
      constexpr U32 Ahead = 4;
      const auto prefetchRest = [&](U32 index) {
         if (index >= candidateCount)
            return;
         candidates[index]->getPhysics().prefetchPolygon();
         __builtin_prefetch(&candidates[index]->mState.entry.pickFraction, 1);
      };
      for (U32 i = 0; i < Ahead; ++i)
         prefetchRest(i);
      for (U32 i = 0; i < candidateCount; ++i)
      {
         prefetchRest(i + Ahead);
         m2dSceneObject* object = candidates[i];
         m2dVector normal;
         F32 time;
         if (!object->getPhysics().castLine(start, end, normal, time))
            continue;
         object->mState.entry.pickFraction = time;
         callback(object, data);
         found = true;
      }
      candidateCount = 0;
   }

   /// Bins queued in walk order and objects queued for their shape test: the walk asks
   /// for a batch's memory before it reads any of it, so that the loads overlap instead
   /// of waiting one after another (which weighed most on a busy machine).
   static constexpr U32 BatchSize = 64;
   U32 bins[BatchSize];
   U32 binCount = 0;
   m2dSceneObject* candidates[BatchSize];
   U32 candidateCount = 0;
   /// Whether the walk may meet a bin twice (a segment over more columns than the grid
   /// has): bins are then stamped with the query key.
   bool stampBins = false;

   m2dVector start;
   m2dVector end;
   U32 layerMask;
   U32 groupMask;
   bool includeInvisible;
   Callback callback;
   void* data;
   bool found = false;

private:
   static constexpr U32 OfferedSlots = 128;
   /// Kept three quarters full at most, so that a search ends at an empty slot.
   static constexpr U32 MaxOffered = OfferedSlots * 3 / 4;
   m2dSceneObject* offered[OfferedSlots] = {};
   U32 offeredCount = 0;
   m2dVector low;
   m2dVector high;
   m2dVector normal;
   F32 slack = 0.0f;
};

m2dSceneContainer::~m2dSceneContainer()
{
   destroyBins();
}

void m2dSceneContainer::initialise(m2dSceneStats* stats, F32 binSize, S32 binCount)
{
   destroyBins();
   if (!isUsableBinSize(binSize) || binCount < 1 || binCount > S32(MaxBinCount))
   {
      Con::warnf("m2dSceneContainer::initialise() - Invalid bin size '%g' or bin count '%d'; using %g and %u!",
                 binSize, binCount, DefaultBinSize, DefaultBinCount);
      binSize = DefaultBinSize;
      binCount = S32(DefaultBinCount);
   }
   mStats = stats;
   mBinSize = binSize;
   mBinCount = U32(binCount);
   mTotalSize = binSize * F32(binCount);
   findBinStarts();
   const U32 bins = mBinCount * mBinCount;
   mBins = new Bin[bins];
   mBinStamps = new U32[bins]();
}

void m2dSceneContainer::destroyBins()
{
   for (U32 i = 0; mBins && i < mBinCount * mBinCount; ++i)
      for (const m2dBinPlace& place : places(mBins[i]))
         place.object->mState.entry = m2dContainerEntry();
   for (const m2dBinPlace& place : places(mOverflow))
      place.object->mState.entry = m2dContainerEntry();
   for (m2dSceneObject* object : mAlwaysScope)
      object->mState.entry = m2dContainerEntry();
   delete[] mBins;
   mBins = nullptr;
   delete[] mBinStamps;
   mBinStamps = nullptr;
   mOverflow = Bin();
   mPlaces.clear();
   mLivePlaces = 0;
   mCompactionSize = FirstCompactionSize;
   for (std::vector<U32>& blocks : mFreeBlocks)
      blocks.clear();
   mAlwaysScope.clear();
   mBinCount = 0;
}

m2dSpatialState* m2dSpatialState::create(m2dSceneObject* object)
{
   m2dSpatialState* state = new (SpatialStatePool::alloc()) m2dSpatialState;
   state->object = object;
   return state;
}

void m2dSpatialState::destroy(m2dSpatialState* state)
{
   state->~m2dSpatialState();
   SpatialStatePool::release(state);
}

void m2dSpatialState::filterChanged()
{
   if (entry.container)
      entry.container->refreshPlaceFilters(object);
}

void m2dBinPlace::copyFilter(const m2dSpatialState& state)
{
   layer = U32(std::countr_zero(state.layerBit));
   group = U32(std::countr_zero(state.groupBit));
   enabled = state.enabled;
   visible = state.visible;
   pickable = state.pickable;
   deleteRequested = state.deleteRequested;
}

//------------------------------------------------------------------------------
// Bin ranges

F32 m2dSceneContainer::wrap(F32 value) const
{
   // Most positions lie in the first wrap, where the remainder is the value itself, or
   // just below it (a scene centred on the origin).
   if (value > -mTotalSize && value < mTotalSize)
      return wrapNear(value, mTotalSize);
   if (!std::isfinite(value))
      return 0.0f;
   // One wrap above, the remainder fmod would give is exact, value − wrap length, so the
   // results agree to the bit without the division.
   F32 wrapped;
   if (value >= mTotalSize && value < 2.0f * mTotalSize)
      wrapped = value - mTotalSize;
   else
      wrapped = std::fmod(value, mTotalSize);
   if (wrapped < 0.0f)
      wrapped += mTotalSize;
   if (wrapped >= mTotalSize)
      wrapped = mTotalSize - 0.01f;
   return wrapped;
}

void m2dSceneContainer::findBinStarts()
{
   mInverseBinSize = 1.0f / mBinSize;
   mBinCountAsFloat = F32(mBinCount);
   const F32 infinity = std::numeric_limits<F32>::infinity();
   mBinStarts.assign(mBinCount + 1, 0.0f);
   mBinStarts[mBinCount] = infinity;
   for (U32 k = 1; k < mBinCount; ++k)
   {
      // The quotient is monotonic in the value and reaches k within a few steps of the
      // product (which may overflow: no finite value reaches k then).
      const auto reaches = [&](F32 value) { return value / mBinSize >= F32(k); };
      F32 start = F32(k) * mBinSize;
      while (!reaches(start))
         start = std::nextafter(start, infinity);
      for (F32 below = std::nextafter(start, 0.0f); reaches(below); below = std::nextafter(start, 0.0f))
         start = below;
      mBinStarts[k] = start;
   }
   mBinStartsBelowZero.clear();
   if (std::isfinite(mTotalSize))
   {
      for (U32 k = 0; k < mBinCount; ++k)
         mBinStartsBelowZero.push_back(leastBelowZeroReaching(mBinStarts[k]));
      mBinStartsBelowZero.push_back(leastBelowZeroReaching(mTotalSize));
   }
}

U32 m2dSceneContainer::binIndex(F32 wrapped) const
{
   // Every query and move asks for bins: a multiplication instead of the division gives
   // the quotient to within one, and the bin starts set that right. A value below the
   // wrap length may still reach the count (or overflow, when the wrap length does): the
   // last bin takes it. A container not set up has no bins: bin 0, as before.
   if (mBinStarts.empty())
      return 0;
   const F32 estimate = wrapped * mInverseBinSize;
   U32 bin = estimate < mBinCountAsFloat ? U32(estimate) : mBinCount - 1;
   if (wrapped < mBinStarts[bin])
      --bin;
   else if (wrapped >= mBinStarts[bin + 1])
      ++bin;
   return bin;
}

m2dBinRange m2dSceneContainer::getBinRange(F32 min, F32 max) const
{
   F32 low;
   F32 high;
   // Every query and move asks for two ranges. Most lie in order within one wrap either
   // side of the origin: their ends wrap by one test each, and the tests leave out what
   // is not finite.
   if (min > -mTotalSize && min <= max && max < mTotalSize)
   {
      low = wrapNear(min, mTotalSize);
      high = wrapNear(max, mTotalSize);
   }
   else
   {
      if (!std::isfinite(min))
         min = 0.0f;
      if (!std::isfinite(max))
         max = 0.0f;
      low = wrap(min);
      high = wrap(max);
   }
   m2dBinRange range;
   range.first = binIndex(low);
   // A span of the whole wrap length covers every column, not the one it starts in.
   if (!(max - min < mTotalSize))
   {
      range.last = range.first + mBinCount - 1;
      return range;
   }
   range.last = binIndex(high);
   // A range that wraps ends past the count, never more than one wrap after its start.
   if (high < low)
      range.last = std::min(range.last + mBinCount, range.first + mBinCount - 1);
   return range;
}

void m2dSceneContainer::getBinRanges(const RectF& rect, m2dBinRange& columns, m2dBinRange& rows) const
{
   columns = getBinRange(rect.point.x, rect.point.x + rect.extent.x);
   rows = getBinRange(rect.point.y, rect.point.y + rect.extent.y);
}

F32 m2dSceneContainer::leastBelowZeroReaching(F32 target) const
{
   // Wrapped values fall as their values do: the largest magnitude m below the wrap
   // length whose -m wraps to the target or above, by a bisection of the bit patterns of
   // positive floats (ordered as the values are). The least magnitude always does.
   U32 reaching = 1;
   U32 above = std::bit_cast<U32>(mTotalSize);
   while (above - reaching > 1)
   {
      const U32 middle = reaching + (above - reaching) / 2;
      const F32 value = -std::bit_cast<F32>(middle);
      if (value + mTotalSize >= target)
         reaching = middle;
      else
         above = middle;
   }
   return -std::bit_cast<F32>(reaching);
}

m2dRangeEnds m2dSceneContainer::endsOf(F32 min, F32 max, const m2dBinRange& range) const
{
   m2dRangeEnds ends;
   const U32 last = range.last >= mBinCount ? range.last - mBinCount : range.last;
   // With the ends either side of zero in one bin, whether the range wraps turns on the
   // values, not their bins.
   if (mBinStartsBelowZero.empty() || (range.first == last && (min < 0.0f) != (max < 0.0f)))
      return ends;
   // getBinRange's way within one wrap either side of the origin: below zero a value
   // wraps up by the wrap length, which keeps the order of values on each side. Ends in
   // the range's end bins, on the sides of zero these lie, then give the range: they
   // wrap alike, as their bins and sides tell.
   const auto valuesOf = [&](F32 value, U32 bin, F32& from, F32& to) {
      if (value >= 0.0f)
      {
         from = mBinStarts[bin];
         to = std::min(mBinStarts[bin + 1], mTotalSize);
      }
      else
      {
         from = mBinStartsBelowZero[bin];
         to = mBinStartsBelowZero[bin + 1];
      }
   };
   valuesOf(min, range.first, ends.lowFrom, ends.lowTo);
   valuesOf(max, last, ends.highFrom, ends.highTo);
   // The range's own ends (a value rounded onto the wrap length, say) may give it
   // otherwise.
   return endsHold(ends, min, max) ? ends : m2dRangeEnds();
}

void m2dSceneContainer::noteEnds(const RectF& rect, const m2dBinRange& columns, const m2dBinRange& rows,
                                 m2dRangeEnds& columnEnds, m2dRangeEnds& rowEnds) const
{
   columnEnds = endsOf(rect.point.x, rect.point.x + rect.extent.x, columns);
   rowEnds = endsOf(rect.point.y, rect.point.y + rect.extent.y, rows);
}

//------------------------------------------------------------------------------
// Adding and removing

template <class Visit>
void m2dSceneContainer::forEachBinOf(const m2dContainerEntry& entry, Visit&& visit)
{
   if (entry.where == m2dContainerEntry::Overflow)
   {
      visit(mOverflow, 0u, OverflowColumn, 0u);
      return;
   }
   U32 slot = 0;
   for (U32 row = entry.firstRow; row <= entry.lastRow; ++row)
      for (U32 column = entry.firstColumn; column <= entry.lastColumn; ++column)
         visit(binAt(column, row), slot++, wrapIndex(column), wrapIndex(row));
}

U32 m2dSceneContainer::slotOf(const m2dBinPlace& place, U32 column, U32 row) const
{
   if (column == OverflowColumn)
      return 0;
   // Offsets from the range's start around the grid, without a division.
   const U32 firstColumn = U32(place.firstColumn);
   const U32 firstRow = U32(place.firstRow);
   const U32 columnOffset = column >= firstColumn ? column - firstColumn : column + mBinCount - firstColumn;
   const U32 rowOffset = row >= firstRow ? row - firstRow : row + mBinCount - firstRow;
   return rowOffset * (U32(place.columnSpan) + 1) + columnOffset;
}

void m2dSceneContainer::insertWithRanges(m2dSceneObject* object, const m2dBinRange& columns, const m2dBinRange& rows)
{
   m2dContainerEntry& entry = object->mState.entry;
   entry.firstColumn = columns.first;
   entry.lastColumn = columns.last;
   entry.firstRow = rows.first;
   entry.lastRow = rows.last;
   const bool coversGrid = columns.last - columns.first + 1 >= mBinCount && rows.last - rows.first + 1 >= mBinCount;
   entry.where = coversGrid ? m2dContainerEntry::Overflow : m2dContainerEntry::Bins;
   entry.container = this;
   entry.placeBounds = object->getWorldClipRect();
   noteEnds(entry.placeBounds, columns, rows, entry.columnEnds, entry.rowEnds);
   m2dBinPlace place;
   place.object = object;
   place.bounds = entry.placeBounds;
   place.firstColumn = columns.first % mBinCount;
   place.columnSpan = columns.last - columns.first;
   place.firstRow = rows.first % mBinCount;
   place.rowSpan = rows.last - rows.first;
   place.copyFilter(object->mState);
   entry.placeIndices.resize(coversGrid ? 1 : (columns.last - columns.first + 1) * (rows.last - rows.first + 1));
   forEachBinOf(entry, [&](Bin& bin, U32 slot, U32, U32) { entry.placeIndices[slot] = pushPlace(bin, place); });
}

U32 m2dSceneContainer::pushPlace(Bin& bin, const m2dBinPlace& place)
{
   markChanged(bin);
   if (bin.count == bin.capacity)
   {
      // Moves to a block twice the size: a recycled one, else a new one at the arena's
      // end; an arena grown to twice its size after the last layout is first laid out
      // anew. Measured from that size, not from the places held: a fresh layout rounds
      // every block up to a power of two and may already lie near twice the places,
      // and would then be laid out again after a few moves.
      const U32 capacity = bin.capacity ? bin.capacity * 2 : 2;
      std::vector<U32>& recycled = mFreeBlocks[std::countr_zero(capacity)];
      U32 offset;
      if (!recycled.empty())
      {
         offset = recycled.back();
         recycled.pop_back();
      }
      else
      {
         if (mPlaces.size() >= mCompactionSize)
         {
            compactPlaces();
            return pushPlace(bin, place);
         }
         offset = U32(mPlaces.size());
         mPlaces.resize(mPlaces.size() + capacity);
      }
      std::copy_n(mPlaces.data() + bin.offset, bin.count, mPlaces.data() + offset);
      if (bin.capacity)
         mFreeBlocks[std::countr_zero(bin.capacity)].push_back(bin.offset);
      bin.offset = offset;
      bin.capacity = capacity;
   }
   mPlaces[bin.offset + bin.count] = place;
   ++mLivePlaces;
   return bin.count++;
}

void m2dSceneContainer::compactPlaces()
{
   // In bin order: the bins a query visits along a row lie side by side. Each block
   // keeps its order, so the objects' place indices stay true; the kept searches, which
   // know places by where they lie in the arena, no longer hold.
   std::vector<m2dBinPlace> laidOut;
   laidOut.reserve(2 * mLivePlaces + 1024);
   mLastBinChange = ++mClock;
   auto layOut = [&](Bin& bin) {
      bin.changedAt = mClock;
      if (!bin.count)
      {
         bin.offset = 0;
         bin.capacity = 0;
         return;
      }
      const U32 capacity = std::max(2u, std::bit_ceil(bin.count));
      const U32 offset = U32(laidOut.size());
      laidOut.insert(laidOut.end(), mPlaces.begin() + bin.offset, mPlaces.begin() + bin.offset + bin.count);
      laidOut.resize(offset + capacity);
      bin.offset = offset;
      bin.capacity = capacity;
   };
   for (U32 i = 0; i < mBinCount * mBinCount; ++i)
      layOut(mBins[i]);
   layOut(mOverflow);
   mPlaces.swap(laidOut);
   mCompactionSize = 2 * U32(mPlaces.size()) + 1024;
   for (std::vector<U32>& blocks : mFreeBlocks)
      blocks.clear();
}

void m2dSceneContainer::removePlace(Bin& bin, U32 index, U32 column, U32 row)
{
   m2dBinPlace* held = mPlaces.data() + bin.offset;
   const U32 last = bin.count - 1;
   if (index != last)
   {
      held[index] = held[last];
      held[index].object->mState.entry.placeIndices[slotOf(held[index], column, row)] = index;
   }
   bin.count = last;
   --mLivePlaces;
   markChanged(bin);
   if (!bin.count)
   {
      // An emptied bin gives its block back: moving objects keep entering bins that
      // were empty, and would otherwise grow the arena until a compaction.
      mFreeBlocks[std::countr_zero(bin.capacity)].push_back(bin.offset);
      bin.offset = 0;
      bin.capacity = 0;
   }
}

void m2dSceneContainer::refreshPlaceFilters(m2dSceneObject* object)
{
   const m2dContainerEntry& entry = object->mState.entry;
   if (entry.where != m2dContainerEntry::Bins && entry.where != m2dContainerEntry::Overflow)
      return;
   forEachBinOf(entry, [&](Bin& bin, U32 slot, U32, U32) {
      mPlaces[bin.offset + entry.placeIndices[slot]].copyFilter(object->mState);
      markChanged(bin);
   });
}

void m2dSceneContainer::removeFromBins(m2dSceneObject* object)
{
   const m2dContainerEntry& entry = object->mState.entry;
   forEachBinOf(entry, [&](Bin& bin, U32 slot, U32 column, U32 row) {
      removePlace(bin, entry.placeIndices[slot], column, row);
   });
}

void m2dSceneContainer::addSceneObject(m2dSceneObject* object)
{
   if (!isInitialised() || object->mState.entry.isInContainer())
      return;
   if (object->isAlwaysScope())
   {
      mAlwaysScope.push_back(object);
      object->mState.entry.where = m2dContainerEntry::AlwaysScope;
      object->mState.entry.container = this;
      return;
   }
   m2dBinRange columns, rows;
   getBinRanges(object->getWorldClipRect(), columns, rows);
   insertWithRanges(object, columns, rows);
}

void m2dSceneContainer::removeSceneObject(m2dSceneObject* object)
{
   m2dContainerEntry& entry = object->mState.entry;
   // Decided by where the object was entered, so a flag changed since never strands
   // it in the bins.
   if (entry.where == m2dContainerEntry::AlwaysScope)
   {
      const S32 index = mAlwaysScope.find_next(object);
      if (index < 0)
      {
         Con::warnf("m2dSceneContainer::removeSceneObject() - Object 'Always Scope' but not in Scope-List! (%s)",
                    object->getIdString());
         return;
      }
      mAlwaysScope[U32(index)] = mAlwaysScope.last();
      mAlwaysScope.decrement();
   }
   else if (entry.isInContainer())
      removeFromBins(object);
   entry.where = m2dContainerEntry::Outside;
   entry.container = nullptr;
   entry.search = m2dKeptSearch();
}

bool m2dSceneContainer::checkSceneObjectBins(m2dSceneObject* object)
{
   if (!isInitialised() || !object->isEnabled())
      return false;
   m2dContainerEntry& entry = object->mState.entry;
   if (!entry.isInContainer())
   {
      addSceneObject(object);
      return true;
   }
   if (entry.where == m2dContainerEntry::AlwaysScope)
      return true;
   // Most moves keep an object in its bins: telling that is cheaper than working out
   // its ranges.
   const RectF& bounds = object->getWorldClipRect();
   if (!endsHold(bounds, entry.columnEnds, entry.rowEnds))
   {
      m2dBinRange columns, rows;
      getBinRanges(bounds, columns, rows);
      if (columns != m2dBinRange{entry.firstColumn, entry.lastColumn} ||
          rows != m2dBinRange{entry.firstRow, entry.lastRow})
      {
         removeFromBins(object);
         insertWithRanges(object, columns, rows);
         ++mStats->binRelocations;
         return true;
      }
      noteEnds(bounds, columns, rows, entry.columnEnds, entry.rowEnds);
   }
   if (entry.placeBounds != bounds)
   {
      entry.placeBounds = bounds;
      const U64 now = mLastBoundsChange = ++mClock;
      forEachBinOf(entry, [&](Bin& bin, U32 slot, U32, U32) {
         mPlaces[bin.offset + entry.placeIndices[slot]].bounds = entry.placeBounds;
         bin.boundsChangedAt = now;
      });
   }
   return true;
}

//------------------------------------------------------------------------------
// Rectangle queries

bool m2dSceneContainer::isFirstVisit(const m2dBinPlace& place, U32 column, U32 row, const m2dBinRange& columns,
                                      const m2dBinRange& rows) const
{
   return column == firstInRange(columns.first, place.firstColumn, place.columnSpan, mBinCount) &&
          row == firstInRange(rows.first, place.firstRow, place.rowSpan, mBinCount);
}

template <class Accept, class Visit>
void m2dSceneContainer::visitPlacesIn(const m2dBinRange& columns, const m2dBinRange& rows, U32& binsVisited,
                                      Accept&& accept, Visit&& visit)
{
   // A place in the one bin of a query is met there first.
   const bool oneBin = columns.first == columns.last && rows.first == rows.last;
   for (U32 row = rows.first; row <= rows.last; ++row)
   {
      // The blocks of a row lie apart in the arena: asking for them all first lets
      // their loads overlap.
      for (U32 column = columns.first; column <= columns.last; ++column)
         __builtin_prefetch(mPlaces.data() + binAt(column, row).offset);
      for (U32 column = columns.first; column <= columns.last; ++column)
      {
         ++binsVisited;
         for (const m2dBinPlace& place : places(binAt(column, row)))
            if (accept(place) && (oneBin || isFirstVisit(place, column, row, columns, rows)))
               visit(place);
      }
   }
   for (const m2dBinPlace& place : places(mOverflow))
   {
      ++binsVisited;
      if (accept(place))
         visit(place);
   }
}

U32 m2dSceneContainer::findObjectsInRect(const RectF& rect, U32 layerMask, U32 groupMask, bool includeInvisible,
                                         bool pickableOnly, Callback callback, void* data)
{
   if (!isInitialised())
      return 0;
   U32 count = 0;
   m2dBinRange columns, rows;
   getBinRanges(rect, columns, rows);
   const auto overlaps = [&](const m2dBinPlace& place) { return place.bounds.overlaps(rect); };
   visitPlacesIn(columns, rows, mStats->binSearches, overlaps, [&](const m2dBinPlace& place) {
      if (!passesPickFilter(place, layerMask, groupMask, includeInvisible, pickableOnly))
         return;
      callback(place.object, data);
      ++count;
   });
   // Reported wherever they are, without the bounds test.
   for (U32 i = 0; i < mAlwaysScope.size(); ++i)
   {
      ++mStats->binSearches;
      m2dBinPlace unbinned;
      unbinned.copyFilter(mAlwaysScope[i]->mState);
      if (!passesPickFilter(unbinned, layerMask, groupMask, includeInvisible, pickableOnly))
         continue;
      callback(mAlwaysScope[i], data);
      ++count;
   }
   return count;
}

U32 m2dSceneContainer::pickPoint(const m2dVector& point, U32 layerMask, U32 groupMask, bool includeInvisible,
                                 Callback callback, void* data)
{
   return findObjectsInRect(RectF(point.x, point.y, 1.0f, 1.0f), layerMask, groupMask, includeInvisible, true,
                            callback, data);
}

U32 m2dSceneContainer::pickArea(const RectF& rect, U32 layerMask, U32 groupMask, bool includeInvisible,
                                Callback callback, void* data)
{
   return findObjectsInRect(rect, layerMask, groupMask, includeInvisible, true, callback, data);
}

//------------------------------------------------------------------------------
// Line queries

void m2dSceneContainer::offerToLine(const m2dBinPlace& place, bool testBounds, LineQuery& query)
{
   if (testBounds && !query.mayMeet(place.bounds))
      return;
   if (!passesPickFilter(place, query.layerMask, query.groupMask, query.includeInvisible, true))
      return;
   if (query.firstOffer(place.object, mQueryKey))
      query.queueCandidate(place.object);
}

void m2dSceneContainer::queueLineBin(U32 column, U32 row, LineQuery& query)
{
   const U32 bin = binNumber(column, row);
   if (query.stampBins)
   {
      if (mBinStamps[bin] == mQueryKey)
         return;
      mBinStamps[bin] = mQueryKey;
   }
   ++mStats->binSearches;
   __builtin_prefetch(mBins + bin);
   query.bins[query.binCount++] = bin;
   if (query.binCount == LineQuery::BatchSize)
      walkQueuedBins(query);
}

void m2dSceneContainer::walkQueuedBins(LineQuery& query)
{
   for (U32 i = 0; i < query.binCount; ++i)
      __builtin_prefetch(mPlaces.data() + mBins[query.bins[i]].offset);
   for (U32 i = 0; i < query.binCount; ++i)
      for (const m2dBinPlace& place : places(mBins[query.bins[i]]))
         offerToLine(place, true, query);
   query.binCount = 0;
}

bool m2dSceneContainer::findObjectsOnLine(const m2dVector& start, const m2dVector& end, U32 layerMask, U32 groupMask,
                                          bool includeInvisible, Callback callback, void* data)
{
   if (!isInitialised())
      return false;
   ++mQueryKey;
   LineQuery query{start, end, layerMask, groupMask, includeInvisible, callback, data};
   for (const m2dBinPlace& place : places(mOverflow))
   {
      ++mStats->binSearches;
      offerToLine(place, false, query);
   }
   if (std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) && std::isfinite(end.y))
      queueBinsOnLine(start, end, query);
   walkQueuedBins(query);
   query.testCandidates();
   return query.found;
}

void m2dSceneContainer::queueBinsOnLine(const m2dVector& start, const m2dVector& end, LineQuery& query)
{
   const m2dVector& left = start.x <= end.x ? start : end;
   const m2dVector& right = start.x <= end.x ? end : start;
   const m2dBinRange columns = getBinRange(left.x, right.x);
   const m2dBinRange rows = getBinRange(std::min(left.y, right.y), std::max(left.y, right.y));
   const F32 width = right.x - left.x;
   const F32 height = std::fabs(right.y - left.y);
   if (width < mTotalSize && columns.first == columns.last)
   {
      for (U32 row = rows.first; row <= rows.last; ++row)
         queueLineBin(columns.first, row, query);
      return;
   }
   if (height < mTotalSize && rows.first == rows.last)
   {
      for (U32 column = columns.first; column <= columns.last; ++column)
         queueLineBin(column, rows.first, query);
      return;
   }

   // Cut the segment at every column border; each piece lies in one column and visits
   // the rows between its ends. A segment with more pieces than there are bins visits
   // every bin once instead.
   const F64 binSize = mBinSize;
   const F64 firstPiece = std::floor(F64(left.x) / binSize);
   const F64 lastPiece = std::floor(F64(right.x) / binSize);
   if (lastPiece - firstPiece + 1.0 > F64(mBinCount) * F64(mBinCount))
   {
      for (U32 row = 0; row < mBinCount; ++row)
         for (U32 column = 0; column < mBinCount; ++column)
            queueLineBin(column, row, query);
      return;
   }
   const F64 slope = F64(right.y - left.y) / F64(width);
   const S64 pieces = S64(lastPiece - firstPiece) + 1;
   // Pieces in distinct columns, each over at most the grid's rows, meet no bin twice.
   query.stampBins = pieces > S64(mBinCount);
   for (S64 piece = 0; piece < pieces; ++piece)
   {
      const F64 cell = firstPiece + F64(piece);
      const F64 x0 = std::max(F64(left.x), cell * binSize);
      const F64 x1 = std::min(F64(right.x), (cell + 1.0) * binSize);
      const F32 y0 = F32(F64(left.y) + (x0 - F64(left.x)) * slope);
      const F32 y1 = F32(F64(left.y) + (x1 - F64(left.x)) * slope);
      const S64 count = S64(mBinCount);
      const U32 column = U32(((S64(cell) % count) + count) % count);
      const m2dBinRange pieceRows = getBinRange(std::min(y0, y1), std::max(y0, y1));
      for (U32 row = pieceRows.first; row <= pieceRows.last; ++row)
         queueLineBin(column, row, query);
   }
}

//------------------------------------------------------------------------------
// The swept broad phase

// Inline: asked at every sweep of a kept search, and mostly of a moving object, whose
// sweep differs.
inline bool m2dSceneContainer::isLastSweep(const m2dKeptSearch& kept, const RectF& swept, U32 groupMask,
                                           U32 layerMask)
{
   return kept.metAt && kept.groupMask == groupMask && kept.layerMask == layerMask &&
          std::memcmp(&kept.metSweep, &swept, sizeof(RectF)) == 0;
}

bool m2dSceneContainer::keptMeetingHolds(const m2dKeptSearch& kept) const
{
   if (mLastBoundsChange <= kept.metAt)
      return true;
   if (mOverflow.boundsChangedAt > kept.metAt)
      return false;
   for (U32 row = kept.rows.first; row <= kept.rows.last; ++row)
      for (U32 column = kept.columns.first; column <= kept.columns.last; ++column)
         if (mBins[binNumber(column, row)].boundsChangedAt > kept.metAt)
            return false;
   return true;
}

U32 m2dSceneContainer::findPotentialCollisions(m2dSceneObject* object, F32 elapsed, Callback callback, void* data,
                                               RectF& sweptRect)
{
   if (!isInitialised() || !object->getCollisionActiveSend() || object->getCollisionSuppress() ||
       !object->isEnabled())
      return 0;
   const m2dPhysics& body = object->getPhysics();
   RectF rect = object->getWorldClipRect();
   const m2dCollisionDetection detection = body.getCollisionDetection();
   if ((detection == m2dCollisionDetection::Full || detection == m2dCollisionDetection::Ellipse) &&
       body.getCollisionEllipseSuperscribed())
   {
      // The superscribed ellipse reaches past the box.
      const m2dVector& half = body.getHalfSize();
      const m2dVector& scale = body.getCollisionEllipseScale();
      const F32 reach = 2.0f * std::max(m2dSqrt2 * half.x * scale.x, m2dSqrt2 * half.y * scale.y);
      if (rect.extent.x < reach)
      {
         rect.point.x -= (reach - rect.extent.x) * 0.5f;
         rect.extent.x = reach;
      }
      if (rect.extent.y < reach)
      {
         rect.point.y -= (reach - rect.extent.y) * 0.5f;
         rect.extent.y = reach;
      }
   }
   const m2dVector move = body.getLinearVelocity() * elapsed;
   if (move.x < 0.0f)
      rect.point.x += move.x;
   rect.extent.x += std::fabs(move.x);
   if (move.y < 0.0f)
      rect.point.y += move.y;
   rect.extent.y += std::fabs(move.y);
   sweptRect = rect;

   const U32 groupMask = object->getCollisionGroupMask();
   const U32 layerMask = object->getCollisionLayerMask();
   m2dContainerEntry& entry = object->mState.entry;
   m2dKeptSearch& search = entry.container == this ? entry.search : mUnkeptSearch;
   const bool keeps = &search != &mUnkeptSearch;
   // An object at rest sweeps the same rectangle every step: the kept search then holds
   // as long as its bins did not change.
   const bool lastSweep = keeps && isLastSweep(search, rect, groupMask, layerMask);
   const bool kept =
      keeps && (lastSweep ? keptBinsUnchanged(search) : keptSearchHolds(search, rect, groupMask, layerMask));
   if (!kept)
      makeSearch(object, rect, groupMask, layerMask, search);
   mStats->binCollisionTests += search.binTests;
   if (lastSweep && kept && keptMeetingHolds(search))
   {
      for (const U32 index : search.met)
         callback(mPlaces[index].object, data);
      return U32(search.met.size());
   }
   search.met.clear();
   search.metSweep = rect;
   search.metAt = mClock;
   for (const U32 index : search.places)
   {
      const m2dBinPlace& other = mPlaces[index];
      if (!other.bounds.overlaps(rect))
         continue;
      search.met.push_back(index);
      callback(other.object, data);
   }
   return U32(search.met.size());
}

bool m2dSceneContainer::keptSearchHolds(const m2dKeptSearch& kept, const RectF& swept, U32 groupMask, U32 layerMask)
{
   return kept.madeAt && kept.groupMask == groupMask && kept.layerMask == layerMask &&
          endsHold(swept, kept.columnEnds, kept.rowEnds) && keptBinsUnchanged(kept);
}

bool m2dSceneContainer::keptBinsUnchanged(const m2dKeptSearch& kept)
{
   if (mLastBinChange <= kept.madeAt)
      return true;
   if (mOverflow.changedAt > kept.madeAt)
      return false;
   for (U32 row = kept.rows.first; row <= kept.rows.last; ++row)
      for (U32 column = kept.columns.first; column <= kept.columns.last; ++column)
         if (binAt(column, row).changedAt > kept.madeAt)
            return false;
   return true;
}

void m2dSceneContainer::makeSearch(const m2dSceneObject* searcher, const RectF& swept, U32 groupMask, U32 layerMask,
                                   m2dKeptSearch& search)
{
   getBinRanges(swept, search.columns, search.rows);
   noteEnds(swept, search.columns, search.rows, search.columnEnds, search.rowEnds);
   search.madeAt = ++mClock;
   search.groupMask = groupMask;
   search.layerMask = layerMask;
   search.binTests = 0;
   search.places.clear();
   const auto admitted = [&](const m2dBinPlace& other) {
      return other.object != searcher && other.enabled && !other.deleteRequested && (other.groupBit() & groupMask) &&
             (other.layerBit() & layerMask);
   };
   visitPlacesIn(search.columns, search.rows, search.binTests, admitted, [&](const m2dBinPlace& other) {
      search.places.push_back(U32(&other - mPlaces.data()));
   });
}
