/*
 * Lets input tests run without hardware. A test fills the specs in FakeInputWorld, the backend
 * lists those of the asked kind, and createDevice builds a FakeInputDevice from one and notes it
 * in the world so that the test can drive it. Values set with change() come out both as records
 * from getData and as a block from getState, placed by the offsets of the last data format set.
 * The world is one static object, so its specs and pointers stay from one test to the next until
 * they are cleared.
 */
#pragma once
// An input backend for tests: devices described by the test, whose object values and
// buffered records the test sets, laid out by the data format the manager gives.
#include "platformSDL/inputBackend.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace morvel::test
{
// Each device copies its spec when it is created, so later edits reach only devices created
// afterwards.
struct FakeDeviceSpec
{
   InputDeviceKind kind = InputDeviceKind::Joystick;
   InputDeviceCaps caps;
   std::vector<InputObjectInstance> objects;
   // The pair is minimum, then maximum. An object without an entry makes getRange answer
   // InvalidParameter.
   std::map<U32, std::pair<S32, S32>> ranges; ///< by object id
   bool failCreate = false;
   bool failEnumerate = false;
};

class FakeInputDevice : public InputBackendDevice
{
public:
   explicit FakeInputDevice(const FakeDeviceSpec& spec) : mSpec(spec) {}

   InputResult getCapabilities(InputDeviceCaps& caps) override
   {
      caps = mSpec.caps;
      return InputResult::Ok;
   }
   InputResult enumerateObjects(std::vector<InputObjectInstance>& objects) override
   {
      // On failure the caller's list is left as it was.
      if (mSpec.failEnumerate)
         return InputResult::Failed;
      objects = mSpec.objects;
      return InputResult::Ok;
   }
   InputResult setDataFormat(const InputDataFormat& format) override
   {
      // change() and getState() take their offsets from this format, so it has to be set before
      // them. A record already queued keeps the offset it was given.
      format_ = format;
      return InputResult::Ok;
   }
   InputResult setBufferSize(U32) override { return InputResult::Ok; }
   InputResult setRelativeAxisMode() override { return InputResult::Ok; }
   InputResult getRange(U32 objectId, S32& minimum, S32& maximum) override
   {
      auto found = mSpec.ranges.find(objectId);
      if (found == mSpec.ranges.end())
         return InputResult::InvalidParameter;
      minimum = found->second.first;
      maximum = found->second.second;
      return InputResult::Ok;
   }
   InputResult acquire() override
   {
      ++acquireCalls;
      acquired = true;
      return InputResult::Ok;
   }
   InputResult unacquire() override
   {
      acquired = false;
      return InputResult::Ok;
   }
   // Only poll depends on the device being acquired; getState and getData answer either way.
   InputResult poll() override { return acquired ? InputResult::Ok : InputResult::NotAcquired; }
   InputResult getState(U32 size, U8* state) override
   {
      // Bytes that no entry covers read as zero. The size must reach past the last entry, because
      // entries are written by offset alone.
      std::memset(state, 0, size);
      for (const InputDataFormat::Entry& entry : format_.objects)
      {
         // An object the test never set is inserted here with the value 0.
         const U32 value = values[entry.objectId];
         // A button at offset 48 writes only byte 48, while an axis at offset 4 writes its whole
         // 32-bit value to bytes 4 to 7.
         if (isByteObject(entry.objectId))
            state[entry.offset] = U8(value);
         else
            std::memcpy(state + entry.offset, &value, sizeof(value));
      }
      return InputResult::Ok;
   }
   InputResult getData(InputDataRecord* records, U32& count) override
   {
      // On entry count is the room in records, on return the number filled. With five queued and
      // room for three, three are handed over and two wait for the next call.
      U32 taken = 0;
      while (taken < count && !queue.empty())
      {
         records[taken++] = queue.front();
         queue.pop_front();
      }
      count = taken;
      // A result set by the test is given once and then falls back to Ok. The records taken above
      // are delivered even when it is a failure.
      const InputResult result = nextDataResult;
      nextDataResult = InputResult::Ok;
      return result;
   }

   /// A buffered change of the object (its value kept for state reads too).
   void change(U32 objectId, U32 value)
   {
      values[objectId] = value;
      queue.push_back({offsetOf(objectId), value});
   }
   // An object outside the current format gives 0xFFFFFFFF, and change() queues its record with
   // that offset.
   U32 offsetOf(U32 objectId) const
   {
      for (const InputDataFormat::Entry& entry : format_.objects)
         if (entry.objectId == objectId)
            return entry.offset;
      return 0xFFFFFFFF;
   }

   std::map<U32, U32> values; ///< by object id
   std::deque<InputDataRecord> queue;
   InputResult nextDataResult = InputResult::Ok;
   InputDataFormat format_;
   bool acquired = false;
   int acquireCalls = 0;

private:
   // An object the spec does not list counts as no button and so takes four bytes in the state.
   bool isByteObject(U32 objectId) const
   {
      for (const InputObjectInstance& object : mSpec.objects)
         if (object.id == objectId)
            return (object.typeFlags & InputObjectButton) != 0;
      return false;
   }

   FakeDeviceSpec mSpec;
};

/// The devices the next fake backend lists, and those it opened.
struct FakeInputWorld
{
   std::vector<FakeDeviceSpec> specs;
   // Not owned: createDevice gives ownership to its caller, so a pointer is good only while that
   // caller keeps the device.
   std::vector<FakeInputDevice*> opened;
   bool startFails = false;

   static FakeInputWorld& get()
   {
      static FakeInputWorld world;
      return world;
   }
};

class FakeInputBackend : public InputBackend
{
public:
   bool start() override { return !FakeInputWorld::get().startFails; }
   void stop() override {}
   std::vector<InputDeviceInstance> enumerateDevices(InputDeviceKind kind) override
   {
      std::vector<InputDeviceInstance> list;
      const std::vector<FakeDeviceSpec>& specs = FakeInputWorld::get().specs;
      // The index passed on is the position among all specs, not among those listed. If the first
      // and third of three specs match, they get 0 and 2, which createDevice uses to find them
      // again.
      for (U32 i = 0; i < specs.size(); ++i)
         if (specs[i].kind == kind)
            list.push_back({kind, i, "fake"});
      return list;
   }
   std::unique_ptr<InputBackendDevice> createDevice(const InputDeviceInstance& instance, InputResult& result) override
   {
      const FakeDeviceSpec& spec = FakeInputWorld::get().specs[instance.backendIndex];
      if (spec.failCreate)
      {
         result = InputResult::Failed;
         return nullptr;
      }
      auto device = std::make_unique<FakeInputDevice>(spec);
      // Noted before the return moves ownership to the caller.
      FakeInputWorld::get().opened.push_back(device.get());
      result = InputResult::Ok;
      return device;
   }

   static std::unique_ptr<InputBackend> make() { return std::make_unique<FakeInputBackend>(); }
};
} // namespace morvel::test
