// Action maps through script: binding, dispatch of presses, releases and axis moves
// along the active maps, the getters and their messages, names of keys under a
// keyboard layout, and input-map files executed again.
#include "console/objects/simBase.h"
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "sim/actionMap.h"
#include "sim/keyLayoutSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Builds a keyboard event whose value follows from the action: a Break carries 0, while a Make or
// a Repeat carries 1. Handlers echo that value, so a plain binding prints "onA 1" for a press and
// "onA 0" for a release.
InputEvent keyEvent(U16 code, U8 action, U8 modifier = 0)
{
   InputEvent event;
   event.deviceType = InputEvent::KeyboardDevice;
   event.objectType = InputEvent::KeyObject;
   event.objectCode = code;
   event.action = action;
   event.modifier = modifier;
   event.value = action == InputEvent::Break ? 0.0f : 1.0f;
   return event;
}

// An axis is identified by objectType, not by objectCode as a key is, so the XAxis constant goes
// there. The value is passed on as given, and the caller picks mouse or joystick because dead
// zones treat the two differently.
InputEvent axisEvent(U16 deviceType, U16 axisType, F32 value)
{
   InputEvent event;
   event.deviceType = deviceType;
   event.objectType = axisType;
   event.action = InputEvent::Move;
   event.value = value;
   return event;
}

// These codes must agree with testAscii below, which counts letters from 33 and digits from 23: q
// is 33 + 16 = 49 and the digit 1 is 23 + 1 = 24.
constexpr U16 KeyA = 33, KeyB = 34, KeyQ = 49, KeyF1 = 87, Key1 = 24, KeySpace = 10, KeyReturn = 3;
constexpr U16 XAxis = 523;

// A small layout: letters and digits type themselves, ',' is typed by the period key
// and '.' by the comma key, so names that follow the layout can be told apart.
U16 testAscii(U32 code, U32 state)
{
   // Letters are the one group typed in any state: code 49 gives 'A' + 16 = 'Q' in the upper state
   // and 'q' in the others.
   if (code >= 33 && code <= 58)
      return U16((state == KeyLayoutSource::UpperState ? 'A' : 'a') + (code - 33));
   if (code >= 23 && code <= 32 && state == KeyLayoutSource::LowerState)
      return U16('0' + (code - 23));
   // From here on a key types something in the lower state alone, so shifted digits and
   // punctuation report 0, meaning no character.
   if (state != KeyLayoutSource::LowerState)
      return 0;
   switch (code)
   {
   case 10: return ' ';
   case 67: return '.';
   case 68: return ',';
   // Codes 60 and 83 type the same character on purpose: going from code to name must still tell
   // "minus" from "numpadminus".
   case 60: return '-';
   case 83: return '-'; // the numeric-pad minus
   case 64: return '\\';
   case 66: return '\'';
   default: return 0;
   }
}

// Inverts testAscii by searching it, so the two can't drift apart. State is the outer loop, so a
// lower state wins over a lower code, and within a state the lowest code wins: '-' gives 60, not
// 83. A capital such as 'A' is found only in the upper state, yet still gives code 33.
U16 testKeyCode(U16 character)
{
   for (U32 state = 0; state < 3; ++state)
      for (U16 code = 9; code <= 128; ++code)
         if (testAscii(code, state) == character)
            return code;
   // Zero stands for "no key types this"; the search starts at code 9, so it can't be mistaken for
   // a match.
   return 0;
}

class ActionMapTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      // The resource manager is global and may already exist, so it is created only when absent.
      // madeManager records that, and TearDown destroys only a manager this fixture made.
      if (!gResourceManager)
      {
         ResourceManager::create();
         madeManager = true;
      }
      Sim::init();
      ActionMap::createGlobalActionMap();
      // Each handler echoes its own name and the value it received, so a test can tell from the
      // printed text which binding ran and with what. moveMap is pushed because events go to maps
      // on the active stack.
      Con::evaluate("function onA(%v) { echo(\"onA \" @ %v); }"
                    "function onB(%v) { echo(\"onB \" @ %v); }"
                    "function onX(%v) { echo(\"onX \" @ %v); }"
                    "new ActionMap(moveMap); moveMap.push();");
      capture.clear();
   }
   void TearDown() override
   {
      // Presses still waiting for their release are kept outside the maps, so a test that sends
      // only a Make would otherwise leave its entry for the next test.
      ActionMap::clearPendingBreaks();
      Sim::shutdown();
      // The layout is installed globally; without this reset, later tests would resolve key names
      // through testAscii.
      KeyLayoutSource::reset();
      if (madeManager)
         ResourceManager::destroy();
   }

   // Returns just what this script printed: older output is cleared first, so a test that inspects
   // capture afterwards sees this call's lines and no others.
   Lines run(const std::string& script)
   {
      capture.clear();
      Con::evaluate(script.c_str());
      return capture.texts();
   }

   /// Routed as the application routes input without a canvas; what script printed.
   Lines send(const InputEvent& event, bool* consumed = nullptr)
   {
      capture.clear();
      // The order matters. The global map is asked first, and the short circuit keeps an event it
      // took from reaching the active maps, so one press can't run two bindings.
      const bool taken = ActionMap::handleEventGlobal(event) || ActionMap::handleEvent(event);
      if (consumed)
         *consumed = taken;
      return capture.texts();
   }

   bool madeManager = false;
};

TEST_F(ActionMapTest, BindingsAnswerEventsAsTheirFlagsAndModifiersSay)
{
   // Some expected values are worth tracing. With scale 2 and dead zone -0.1 to 0.1, a joystick
   // value of 0.04 lies inside and gives 0, while 0.25 gives 0.25 * 2 = 0.5, so the zone's edge is
   // not subtracted. The mouse value 3 lies inside -5 to 5 but still arrives as -3. A key's
   // release value 0 falls in the zone 0 to 0.5 and still reaches the handler as 0.
   const struct
   {
      const char* what;
      const char* binds;
      std::vector<InputEvent> events;
      // Lines of all the events in order. Events that print nothing leave no gap, so five presses
      // on anykey with two lines mean that three were not answered.
      Lines expected;
   } cases[] = {
      {"a right shift widens to shift", "moveMap.bind(keyboard, \"shift a\", onA);",
       {keyEvent(KeyA, InputEvent::Make, ModRShift)}, {"onA 1"}},
      {"control held falls back to the plain binding", "moveMap.bind(keyboard, a, onA);",
       {keyEvent(KeyA, InputEvent::Make, ModLControl), keyEvent(KeyA, InputEvent::Break, ModLControl)},
       {"onA 1", "onA 0"}},
      {"anykey takes q and f1, not 1, space or return", "moveMap.bind(keyboard, anykey, onA);",
       {keyEvent(KeyQ, InputEvent::Make), keyEvent(KeyF1, InputEvent::Make), keyEvent(Key1, InputEvent::Make),
        keyEvent(KeySpace, InputEvent::Make), keyEvent(KeyReturn, InputEvent::Make)},
       {"onA 1", "onA 1"}},
      {"inverted press and release", "moveMap.bind(keyboard, a, I, onA);",
       {keyEvent(KeyA, InputEvent::Make), keyEvent(KeyA, InputEvent::Break)}, {"onA 0", "onA 1"}},
      {"dead zone on a key swallows the release value", "moveMap.bind(keyboard, a, D, \"0 0.5\", onA);",
       {keyEvent(KeyA, InputEvent::Make), keyEvent(KeyA, InputEvent::Break)}, {"onA 1", "onA 0"}},
      {"scaled joystick axis with a dead zone", "moveMap.bind(joystick0, xaxis, SD, \"-0.1 0.1\", 2, onX);",
       {axisEvent(InputEvent::JoystickDevice, XAxis, 0.04f), axisEvent(InputEvent::JoystickDevice, XAxis, 0.25f)},
       {"onX 0", "onX 0.5"}},
      {"inverted mouse axis ignores the dead zone", "moveMap.bind(mouse0, xaxis, DI, \"-5 5\", onX);",
       {axisEvent(InputEvent::MouseDevice, XAxis, 3)}, {"onX -3"}},
      {"a function moves to its newest key", "moveMap.bind(keyboard, a, onA); moveMap.bind(keyboard, b, onA);",
       {keyEvent(KeyA, InputEvent::Make), keyEvent(KeyB, InputEvent::Make)}, {"onA 1"}},
      {"a command binding replaces the function",
       "moveMap.bind(keyboard, a, onA); moveMap.bindCmd(keyboard, a, \"echo(\\\"down\\\");\", \"echo(\\\"up\\\");\");",
       {keyEvent(KeyA, InputEvent::Make), keyEvent(KeyA, InputEvent::Break)}, {"down", "up"}},
      {"an empty function consumes and runs nothing", "moveMap.bind(keyboard, a, \"\");",
       {keyEvent(KeyA, InputEvent::Make)}, {}},
      {"repeats are never taken", "moveMap.bind(keyboard, a, onA);", {keyEvent(KeyA, InputEvent::Repeat)}, {}},
      {"unbind removes only that binding", "moveMap.bind(keyboard, a, onA); moveMap.bind(keyboard, b, onB);"
                                           "moveMap.unbind(keyboard, a); moveMap.unbind(keyboard, c);",
       {keyEvent(KeyA, InputEvent::Make), keyEvent(KeyB, InputEvent::Make)}, {"onB 1"}},
      {"the global map is offered first", "moveMap.bind(keyboard, a, onA); GlobalActionMap.bind(keyboard, a, onB);",
       {keyEvent(KeyA, InputEvent::Make)}, {"onB 1"}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      // The cases share one fixture, so each starts with a new, empty moveMap. The global map
      // outlives that, hence the separate unbind of the one key a case binds there.
      Con::evaluate("moveMap.delete(); new ActionMap(moveMap); moveMap.push(); GlobalActionMap.unbind(keyboard, a);");
      // A well-formed bind is silent; output here means that the case's own setup was rejected.
      EXPECT_EQ(run(c.binds), Lines{});
      Lines printed;
      for (const InputEvent& event : c.events)
         for (const std::string& line : send(event))
            printed.push_back(line);
      EXPECT_EQ(printed, c.expected);
      // Several cases press a key without releasing it. Their entries must not answer a Break sent
      // by a later case.
      ActionMap::clearPendingBreaks();
   }
}

// The map is not rebuilt between cases, so a binding wrongly made by one of them would also show
// up in those after it.
TEST_F(ActionMapTest, MalformedBindsAreReportedAndChangeNothing)
{
   const struct
   {
      const char* bind;
      const char* message;
   } cases[] = {
      {"moveMap.bind(keyboard, a, D, onA);", "Improperly specified bind for key: D"},
      {"moveMap.bind(keyboard, a, S, 2, \"0 1\", onA);", "Improperly specified bind for key: S"},
      {"moveMap.bind(gamepad, a, onA);", "processBind: unknown device: gamepad"},
      {"moveMap.bind(keyboard, nosuchkey, onA);", "Could not create a description for binding: nosuchkey"},
      {"moveMap.bindCmd(wheel, a, \"\", \"\");", "processBindCmd: unknown device: wheel"},
      {"moveMap.bindCmd(keyboard, \"shift \", \"\", \"\");", "Could not create a description for binding: shift "},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.bind);
      EXPECT_EQ(run(c.bind), Lines{c.message});
      // Starts as true, the opposite of the expected result, so the check can pass only if send
      // really wrote to it.
      bool consumed = true;
      send(keyEvent(KeyA, InputEvent::Make), &consumed);
      EXPECT_FALSE(consumed);
   }
}

// The press notes which binding has to answer the release, so the release command runs although
// moveMap has left the stack. A key held during a change of maps is thus not left stuck down.
TEST_F(ActionMapTest, ReleaseAfterPopStillReachesTheBindingThroughTheGlobalMap)
{
   run("moveMap.bindCmd(keyboard, a, \"echo(\\\"press\\\");\", \"echo(\\\"release\\\");\");");
   EXPECT_EQ(send(keyEvent(KeyA, InputEvent::Make)), Lines{"press"});
   run("moveMap.pop();");
   bool consumed = false;
   EXPECT_EQ(send(keyEvent(KeyA, InputEvent::Break), &consumed), Lines{"release"});
   EXPECT_TRUE(consumed);
   // The first release used up the note, and moveMap is no longer active, so a second release
   // finds nothing and is not consumed.
   EXPECT_EQ(send(keyEvent(KeyA, InputEvent::Break), &consumed), Lines{});
   EXPECT_FALSE(consumed);
}

// The handler deletes the map while that map is still dispatching the press, so dispatch must not
// depend on the map once the handler has run.
TEST_F(ActionMapTest, BindingThatDeletesItsOwnMapIsSafe)
{
   // dropMap runs twice, for the press and for the release, so the isObject test keeps the second
   // run from calling delete on a map that is gone.
   run("function dropMap(%v) { if (isObject(moveMap)) moveMap.delete(); echo(\"dropped \" @ %v); }"
       "moveMap.bind(keyboard, a, dropMap);");
   EXPECT_EQ(send(keyEvent(KeyA, InputEvent::Make)), Lines{"dropped 1"});
   EXPECT_EQ(send(keyEvent(KeyA, InputEvent::Break)), Lines{"dropped 0"});
   EXPECT_EQ(run("echo(isObject(moveMap));"), Lines{"0"});
}

TEST_F(ActionMapTest, GettersAndTheirMessages)
{
   run("moveMap.bind(keyboard, \"shift a\", onA);"
       "moveMap.bind(joystick1, xaxis, SDI, \"-0.25 0.25\", 1.5, onX);"
       "moveMap.bindCmd(keyboard, b, \"make();\", \"\");");
   // The lookups differ in what a missing entry does. getBinding and getCommand return an empty
   // string silently; getScale, isInverted and getDeadZone first print a message and then return
   // 1, 0 and an empty string. A bound key without a dead zone gives "0 0", which differs from the
   // empty result. Function names match without regard to case, as ONA finds onA.
   const struct
   {
      const char* script;
      Lines printed;
   } cases[] = {
      {"echo(moveMap.getBinding(ONA));", {"keyboard\tshift a"}},
      {"echo(moveMap.getBinding(onX));", {"joystick1\txaxis"}},
      {"echo(\"[\" @ moveMap.getBinding(nothing) @ \"]\");", {"[]"}},
      {"echo(moveMap.getCommand(keyboard, \"shift a\"));", {"onA"}},
      {"echo(moveMap.getCommand(keyboard, b) @ \"|\");", {"make();\t|"}},
      {"echo(\"[\" @ moveMap.getCommand(keyboard, c) @ \"]\");", {"[]"}},
      {"echo(moveMap.isInverted(joystick1, xaxis));", {"1"}},
      {"echo(moveMap.getScale(joystick1, xaxis));", {"1.5"}},
      {"echo(moveMap.getDeadZone(joystick1, xaxis));", {"-0.25 0.25"}},
      {"echo(moveMap.getDeadZone(keyboard, \"shift a\"));", {"0 0"}},
      {"echo(moveMap.getScale(keyboard, c));",
       {"The input event specified by keyboard c is not in this action map!", "1"}},
      {"echo(moveMap.isInverted(mouse0, button0));",
       {"The input event specified by mouse0 button0 is not in this action map!", "0"}},
      {"echo(\"[\" @ moveMap.getDeadZone(keyboard, zz) @ \"]\");",
       {"The input event specified by keyboard zz is not in this action map!", "[]"}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.script);
      EXPECT_EQ(run(c.script), c.printed);
   }
}

TEST_F(ActionMapTest, NamesFollowTheKeyboardLayout)
{
   // Without a layout the key-name table and the letter rule name everything.
   ActionMap::EventDescriptor descriptor;
   ASSERT_TRUE(ActionMap::createEventDescriptor("comma", descriptor));
   EXPECT_EQ(descriptor.eventCode, 67);

   // From here the same names give other codes: "comma" gave 67 from the table and gives 68 now,
   // because testAscii types ',' with that key.
   KeyLayoutSource::install({testAscii, testKeyCode});
   // Modifier words set the bits of both sides, so shift and ctrl together give 0x0F. Words are
   // matched without regard to case, and an unknown one such as "bogus" is passed over without
   // failing the parse. A capital "A" adds no shift: it is key 33 with modifiers 0. Codes count up
   // from the first of their kind: z is 33 + 25 = 58 and 7 is 23 + 7 = 30.
   const struct
   {
      const char* action;
      bool parses;
      U8 modifiers;
      U8 type;
      U16 code;
   } cases[] = {
      {"comma", true, 0, 10, 68},  // the key that types ',' here
      {",", true, 0, 10, 68},
      {"period", true, 0, 10, 67},
      {"space", true, 0, 10, 10},  // ' ' is typed by a key below the digits: the table names it
      {"A", true, 0, 10, 33},
      {"7", true, 0, 10, 30},
      {"shift-CTRL z", true, 0x0F, 10, 58},
      {"cmd-bogus-opt f5", true, 0xF0, 10, 91},
      {"button3", true, 0, 2, 259},
      {"upov2", true, 0, 3, 532},
      {"anykey", true, 0, 10, 0xFFFE},
      {"\x01", false, 0, 0, 0},
      {"~", false, 0, 0, 0},
      {"", false, 0, 0, 0},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.action);
      ActionMap::EventDescriptor parsed;
      // Asserted rather than expected, because the fields of parsed are compared below and mean
      // nothing after a failed parse.
      ASSERT_EQ(ActionMap::createEventDescriptor(c.action, parsed), c.parses);
      if (!c.parses)
         continue;
      EXPECT_EQ(parsed.modifiers, c.modifiers);
      EXPECT_EQ(parsed.eventType, c.type);
      EXPECT_EQ(parsed.eventCode, c.code);
   }

   // The opposite direction, from code to name. Code 68 is named by the character it types, but 83
   // keeps its own name although it types '-' like 60; otherwise a numeric-pad binding would be
   // saved as the main minus key.
   const struct
   {
      U32 code;
      const char* name;
   } names[] = {{68, "comma"}, {64, "backslash"}, {60, "minus"}, {83, "numpadminus"}, {33, "a"}, {3, "return"},
                {5, "alt"}, {86, "numpadenter"},
                {257, "button1"}, {0xFFFE, "anykey"}};
   for (const auto& n : names)
   {
      std::string name;
      EXPECT_TRUE(ActionMap::getKeyString(n.code, name));
      EXPECT_EQ(name, n.name);
   }
   std::string none;
   capture.clear();
   // A code without a name makes the call return false and print a message, so the caller has to
   // check the result before using the string.
   EXPECT_FALSE(ActionMap::getKeyString(300, none));
   EXPECT_EQ(capture.texts(), Lines{"ActionMap::getKeyString: no string for action 300"});

   // The side of a modifier is lost in the text: right alt and left shift become "alt" and
   // "shift", in a fixed order with shift first.
   EXPECT_STREQ(ActionMap::getInputEventString(keyEvent(KeyA, InputEvent::Make, ModRAlt | ModLShift)), "shift-alt a");
   EXPECT_STREQ(ActionMap::getModifierString(ModAlt | ModOpt), "");
}

TEST_F(ActionMapTest, SavedMapRecreatesIdenticalBindings)
{
   // The bindings cover the forms a saved line can take: flags with a scale or a dead zone, an
   // empty function, names that are not plain identifiers, and a command holding quotes and a
   // backslash.
   run("moveMap.bind(keyboard, \"shift a\", onA);"
       "moveMap.bind(joystick0, xaxis, SI, 2.5, onX);"
       "moveMap.bind(joystick0, yaxis, D, \"-0.1 0.1\", onB);"
       "moveMap.bind(mouse0, button1, \"\");"
       "moveMap.bind(mouse0, button2, \"Tool::use\");"
       "moveMap.bind(mouse0, zaxis, \"odd name\");"
       "moveMap.bindCmd(keyboard, \"ctrl b\", \"echo(\\\"say \\\\\\\"hi\\\\\\\" \\\\\\\\ back\\\");\", \"\");");
   const Lines before = run("moveMap.save();");
   // Lines come grouped by device, so "ctrl b", bound last, is printed second. A plain identifier
   // such as onA stays bare, while "Tool::use" and "odd name" are quoted. The command's inner
   // quotes appear here without the extra escaping that the file gets.
   EXPECT_EQ(before, (Lines{
                        "moveMap.bind(keyboard, \"shift a\", onA);",
                        "moveMap.bindCmd(keyboard, \"ctrl b\", \"echo(\"say \\\"hi\\\" \\\\ back\");\", \"\");",
                        "moveMap.bind(joystick0, \"xaxis\", SI, 2.5, onX);",
                        "moveMap.bind(joystick0, \"yaxis\", D, \"-0.1 0.1\", onB);",
                        "moveMap.bind(mouse0, \"button1\", \"\");",
                        "moveMap.bind(mouse0, \"button2\", \"Tool::use\");",
                        "moveMap.bind(mouse0, \"zaxis\", \"odd name\");",
                     }));

   EXPECT_EQ(run("moveMap.save(\"prefs/keys.cs\");"), Lines{});
   const std::string file = tempDir.readFile("prefs/keys.cs");
   // rfind with position 0 can match only at the very start, so this is a test for a prefix.
   EXPECT_EQ(file.rfind("// Morvel Input Map File\nmoveMap.delete();\nnew ActionMap(moveMap);\n", 0), 0u);
   // In the file the command is escaped once more, so that the parser gets the original text back
   // when the file is executed.
   EXPECT_NE(file.find("moveMap.bindCmd(keyboard, \"ctrl b\", \"echo(\\\"say \\\\\\\"hi\\\\\\\" \\\\\\\\ back\\\");\", \"\");\n"),
             std::string::npos);

   run("exec(\"prefs/keys.cs\");");
   EXPECT_FALSE(capture.contains("Syntax error"));
   // Compares the whole listing with the one taken before saving, so a lost flag, number or
   // binding fails here. The file deletes the old moveMap first, so these bindings come from the
   // file alone.
   EXPECT_EQ(run("moveMap.save();"), before);
   // The command text itself survived the round trip.
   EXPECT_EQ(run("moveMap.push(); eval(getField(moveMap.getCommand(keyboard, \"ctrl b\"), 0));"),
             Lines{"say \"hi\" \\ back"});

   // Appending adds a second map without a second header.
   run("new ActionMap(otherMap); otherMap.bind(keyboard, q, onB); otherMap.save(\"prefs/keys.cs\", true);");
   const std::string appended = tempDir.readFile("prefs/keys.cs");
   // The earlier content must still stand unchanged at the front, which also makes the substr
   // below start exactly at the appended part.
   EXPECT_EQ(appended.rfind(file, 0), 0u);
   EXPECT_EQ(appended.substr(file.size()),
             "otherMap.delete();\nnew ActionMap(otherMap);\notherMap.bind(keyboard, \"q\", onB);\n");

   // Only the last line is compared, so other messages before it don't matter, but at least one
   // line must have been printed.
   EXPECT_EQ(run("moveMap.save(\"/tmp/../etc/keys.cs\");").back(),
             "Unable to open file '/tmp/../etc/keys.cs' for writing.");
}
} // namespace

namespace
{
// The map's name and a function's name are both text that a script can choose freely, so the saved
// file has to quote and escape both.
TEST_F(ActionMapTest, OddMapAndFunctionNamesAreSavedAsTextNotCode)
{
   // Written bare, each of these names would run code on exec or break the whole file.
   run(R"S(new ActionMap("echo(\"pwned\")");
          "echo(\"pwned\")".bind(keyboard, a, "echo(\"pwned\")");
          "echo(\"pwned\")".bind(keyboard, b, "true");
          "echo(\"pwned\")".bind(keyboard, c, "if");)S");
   const Lines before = run(R"S("echo(\"pwned\")".save();)S");
   // Makes sure that all three bindings were accepted; otherwise the comparison after exec could
   // match two shorter lists.
   ASSERT_EQ(before.size(), 3u);
   EXPECT_EQ(run(R"S("echo(\"pwned\")".save("prefs/odd.cs");)S"), Lines{});
   const std::string start = R"S(// Morvel Input Map File
"echo(\"pwned\")".delete();
new ActionMap("echo(\"pwned\")");
"echo(\"pwned\")".bind(keyboard, "a", "echo(\"pwned\")");
)S";
   EXPECT_EQ(tempDir.readFile("prefs/odd.cs").rfind(start, 0), 0u);

   run(R"S(exec("prefs/odd.cs");)S");
   EXPECT_FALSE(capture.contains("Syntax error"));
   // run cleared the capture before exec, so the name printed by the earlier save is not counted
   // and a match could come only from executing the file.
   EXPECT_FALSE(capture.contains("pwned"));
   EXPECT_EQ(run(R"S("echo(\"pwned\")".save();)S"), before);
}

TEST_F(ActionMapTest, AMapItsNameDoesNotFindIsNotSaved)
{
   // A number names an object id and a "/" a path: the saved file would reach another object.
   for (const char* name : {"7seas", "ActionMapGroup/moveMap", ""})
   {
      capture.clear();
      ActionMap* map = new ActionMap;
      ASSERT_TRUE(map->registerObject(name));
      // Called on the object directly, because a script could not reach this map through such a
      // name.
      map->writeBindings("prefs/unreachable.cs", false);
      // An empty name is reported as "(null)"; the two others appear as they were given.
      EXPECT_EQ(capture.texts(),
                Lines{"ActionMap::save - the name '" + std::string(*name ? name : "(null)") +
                      "' does not find this map; it is not saved."});
      map->deleteObject();
   }
   EXPECT_EQ(tempDir.readFile("prefs/unreachable.cs"), "");
}
} // namespace
