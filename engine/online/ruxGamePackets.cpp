/*
 * Packs each game packet body into a bit stream and unpacks it into a plain record. Nothing in a
 * body names its fields, so a reader must take them in exactly its writer's order and bit widths,
 * and a change to one side needs the same change to the other. Parts that may be absent are
 * preceded by a flag, and lists by a count. Readers start from a default record, so whatever was
 * not sent keeps its default value.
 */
#include "online/ruxGamePackets.h"

namespace
{
// Two bits hold 0 to 3, which just fits the contact kinds 1 to 3; a kind numbered 4 would need a
// wider field.
constexpr S32 KindBits = 2;
constexpr S32 MotionStateBits = 2;
// Five bits count to 31, so this width and MaxBallUpdateBalls have to change together.
constexpr S32 BallCountBits = 5;

// Indexed by packet number, so the order must follow PacketType.
const char* const TypeNames[RuxNet::PacketTypeCount] = {
   "PacketTurn",  "PacketCue",     "PacketShot",       "PacketCollisions", "PacketBallUpdate", "PacketBallHandM",
   "PacketBallHandP", "PacketCall", "PacketPlayerInfo", "PacketGame",       "PacketCommand",    "PacketStats",
};

F32 readF32(BitStream& stream)
{
   // Starts at zero so that a read which stores nothing still gives a defined value.
   F32 value = 0.0f;
   stream.readF32(&value);
   return value;
}

S32 readS32(BitStream& stream)
{
   S32 value = 0;
   stream.readS32(&value);
   return value;
}

void writePoint(BitStream& stream, const Point2F& point)
{
   stream.writeF32(point.x);
   stream.writeF32(point.y);
}

Point2F readPoint(BitStream& stream)
{
   // x is read into a local first because C++ leaves the order of constructor arguments open; two
   // reads inside the call could swap the coordinates.
   const F32 x = readF32(stream);
   return Point2F(x, readF32(stream));
}

void writePoint(BitStream& stream, const Point3F& point)
{
   stream.writeF32(point.x);
   stream.writeF32(point.y);
   stream.writeF32(point.z);
}

Point3F readPoint3(BitStream& stream)
{
   const F32 x = readF32(stream);
   const F32 y = readF32(stream);
   return Point3F(x, y, readF32(stream));
}

std::string readText(BitStream& stream)
{
   // Room for LongTextLength (255) characters and the terminator.
   char buffer[256];
   stream.readString(buffer);
   return buffer;
}

/// A name that may be missing: a flag, and the name when it is set.
void writeOptionalName(BitStream& stream, StringTableEntry name, S32 maxLength)
{
   // The flag keeps a null name distinct from an empty one, which is sent as a set flag and an
   // empty string.
   if (stream.writeFlag(name != nullptr))
      stream.writeString(name, maxLength);
}

StringTableEntry readOptionalName(BitStream& stream)
{
   return stream.readFlag() ? stream.readInternedString() : nullptr;
}

void writeNameList(BitStream& stream, const std::vector<StringTableEntry>& names)
{
   // Null names are counted too, so the entries keep their number and positions on the other side.
   stream.writeS32(S32(names.size()));
   for (StringTableEntry name : names)
      writeOptionalName(stream, name, RuxNet::ShortNameLength);
}

/// The count comes from the peer: the list ends where the body does.
std::vector<StringTableEntry> readNameList(BitStream& stream)
{
   std::vector<StringTableEntry> names;
   const S32 count = readS32(stream);
   // A negative count gives an empty list. The error test comes before each entry, so the entry
   // during which the stream runs out is still added.
   for (S32 i = 0; i < count && !stream.hasError(); ++i)
      names.push_back(readOptionalName(stream));
   return names;
}

void writeBallState(BitStream& stream, const RuxBallState& state)
{
   // The name goes ahead of the flag because it is sent for cushions and pockets too; the motion
   // values follow only for a ball.
   stream.writeString(state.name, RuxNet::ShortNameLength);
   if (!stream.writeFlag(state.isBall))
      return;
   stream.writeInt(state.motionState, MotionStateBits);
   writePoint(stream, state.english);
   writePoint(stream, state.velocity);
   writePoint(stream, state.position);
}

RuxBallState readBallState(BitStream& stream)
{
   RuxBallState state;
   state.name = stream.readInternedString();
   state.isBall = stream.readFlag();
   // Stopping here matches the writer's early return; reading on would consume bits that belong to
   // whatever follows, such as the second object of a contact.
   if (!state.isBall)
      return state;
   state.motionState = stream.readInt(MotionStateBits);
   state.english = readPoint3(stream);
   state.velocity = readPoint3(stream);
   state.position = readPoint(stream);
   return state;
}
} // namespace

namespace RuxNet
{
const char* packetTypeName(U32 type)
{
   // The type is unsigned, so one comparison covers the range: 11 gives "PacketStats", 12 gives
   // null.
   return type < PacketTypeCount ? TypeNames[type] : nullptr;
}

void writeCue(BitStream& stream, const RuxCueBody& body)
{
   // An unset part costs one bit and its value is dropped, even if the record holds one.
   if (stream.writeFlag(body.hasAngle))
      stream.writeF32(body.angle);
   if (stream.writeFlag(body.hasPower))
      stream.writeF32(body.power);
   if (stream.writeFlag(body.hasEnglish))
      writePoint(stream, body.english);
}

RuxCueBody readCue(BitStream& stream)
{
   RuxCueBody body;
   // The assignment inside the condition is intended: it stores the flag and decides whether a
   // value follows. A part not sent stays 0, so callers must look at the flag to tell it from a
   // real 0.
   if ((body.hasAngle = stream.readFlag()))
      body.angle = readF32(stream);
   if ((body.hasPower = stream.readFlag()))
      body.power = readF32(stream);
   if ((body.hasEnglish = stream.readFlag()))
      body.english = readPoint(stream);
   return body;
}

void writeShot(BitStream& stream, const RuxShotBody& body)
{
   // Unlike aiming, a shot has no flags: angle, power and english are sent every time.
   stream.writeF32(body.angle);
   stream.writeF32(body.power);
   writePoint(stream, body.english);
}

RuxShotBody readShot(BitStream& stream)
{
   RuxShotBody body;
   body.angle = readF32(stream);
   body.power = readF32(stream);
   body.english = readPoint(stream);
   return body;
}

void writeCollisions(BitStream& stream, const RuxCollisionRecord& record)
{
   stream.writeInt(record.kind, KindBits);
   stream.writeF32(record.contactX);
   stream.writeF32(record.contactY);
   // A goes before B; the stream does not mark which is which, so swapping them on one side would
   // exchange the reporter and its partner.
   writeBallState(stream, record.stateA);
   writeBallState(stream, record.stateB);
}

RuxCollisionRecord readCollisions(BitStream& stream)
{
   RuxCollisionRecord record;
   record.kind = stream.readInt(KindBits);
   record.contactX = readF32(stream);
   record.contactY = readF32(stream);
   record.stateA = readBallState(stream);
   record.stateB = readBallState(stream);
   return record;
}

void writeBallUpdate(BitStream& stream, const RuxBallUpdateBody& body)
{
   // The limited count is what gets written, since the reader loops by it: with 40 balls, 31 is
   // sent and the last 9 are left out.
   const U32 count = body.balls.size() < MaxBallUpdateBalls ? U32(body.balls.size()) : MaxBallUpdateBalls;
   stream.writeInt(S32(count), BallCountBits);
   for (U32 i = 0; i < count; ++i)
   {
      const RuxBallUpdateEntry& ball = body.balls[i];
      stream.writeString(ball.name, LongTextLength);
      // This flag works the other way round from the optional names: when set, nothing follows,
      // and a position is sent only for a ball that is not pocketed.
      if (!stream.writeFlag(ball.pocketed))
         writePoint(stream, ball.position);
   }
}

RuxBallUpdateBody readBallUpdate(BitStream& stream)
{
   RuxBallUpdateBody body;
   const S32 count = stream.readInt(BallCountBits);
   // As with name lists, the peer's count is not enough to keep going: the loop also ends when the
   // stream reports an error.
   for (S32 i = 0; i < count && !stream.hasError(); ++i)
   {
      RuxBallUpdateEntry ball;
      ball.name = stream.readInternedString();
      if (!(ball.pocketed = stream.readFlag()))
         ball.position = readPoint(stream);
      body.balls.push_back(ball);
   }
   return body;
}

void writeBallInHand(BitStream& stream, const RuxBallInHandBody& body)
{
   writePoint(stream, body.position);
}

RuxBallInHandBody readBallInHand(BitStream& stream)
{
   // The body is the same for a moved and a placed ball; only the packet type tells them apart.
   return RuxBallInHandBody{readPoint(stream)};
}

void writeCalledShot(BitStream& stream, const RuxCalledShotBody& body)
{
   // Each name has its own flag, so a pocket can be sent without a ball and the other way round.
   writeOptionalName(stream, body.ball, LongTextLength);
   writeOptionalName(stream, body.pocket, LongTextLength);
}

RuxCalledShotBody readCalledShot(BitStream& stream)
{
   RuxCalledShotBody body;
   body.ball = readOptionalName(stream);
   body.pocket = readOptionalName(stream);
   return body;
}

void writeCommand(BitStream& stream, const RuxCommandBody& body)
{
   stream.writeString(body.text.c_str(), LongTextLength);
}

RuxCommandBody readCommand(BitStream& stream)
{
   return RuxCommandBody{readText(stream)};
}

void writeShotStats(BitStream& stream, const RuxShotStatsBody& body)
{
   writeNameList(stream, body.pocketedBalls);
   stream.writeS32(body.numRailsHitBeforeObject);
   writeNameList(stream, body.pockets);
   // Sent as its own number, not worked out from the length of pocketedBalls; the reader takes
   // both as they come.
   stream.writeS32(body.numBallsPocketed);
   stream.writeFlag(body.cueballPocketed);
   stream.writeString(body.firstHitPosition.c_str(), LongTextLength);
   writeOptionalName(stream, body.firstHitObject, ShortNameLength);
   stream.writeFlag(body.railHit);
   writeNameList(stream, body.railHitBalls);
   stream.writeS32(body.numNumberedBallRailHits);
   stream.writeFlag(body.objectBallHit);
   writeOptionalName(stream, body.hitObjectBall, ShortNameLength);
   stream.writeFlag(body.railHitAfterObjectBallHit);
   stream.writeFlag(body.cueballHitRail);
   stream.writeS32(body.foulMask);
}

RuxShotStatsBody readShotStats(BitStream& stream)
{
   RuxShotStatsBody body;
   // The lists vary in length, so every later field's place depends on reading the earlier ones
   // exactly. If the body ends early, the fields after that point come out as 0, false, null or
   // empty.
   body.pocketedBalls = readNameList(stream);
   body.numRailsHitBeforeObject = readS32(stream);
   body.pockets = readNameList(stream);
   body.numBallsPocketed = readS32(stream);
   body.cueballPocketed = stream.readFlag();
   body.firstHitPosition = readText(stream);
   body.firstHitObject = readOptionalName(stream);
   body.railHit = stream.readFlag();
   body.railHitBalls = readNameList(stream);
   body.numNumberedBallRailHits = readS32(stream);
   body.objectBallHit = stream.readFlag();
   body.hitObjectBall = readOptionalName(stream);
   body.railHitAfterObjectBallHit = stream.readFlag();
   body.cueballHitRail = stream.readFlag();
   body.foulMask = readS32(stream);
   return body;
}
} // namespace RuxNet
