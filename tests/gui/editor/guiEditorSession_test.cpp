// The GUI editor used for real: the editor's scripts open it on a fixture GUI; a
// control is selected by a click, moved by a drag, sized by a knob, a field is edited
// in the inspector and applied, the GUI is saved through the File menu, deleted and
// executed again. The re-created GUI has the edited values and saves to the same
// bytes. Headless through the canvas, and on a real window from SDL mouse events.
// File > Open, the control tree, the class drop-down and F10 headless.
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiTreeViewCtrl.h"
#include "gui/editor/guiControlListPopUp.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/harness/guiTest.h"
#include "gui/harness/guiWindowTest.h"
#include "platform/gameInterface.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/keyCodes.h"
#include "platformSDL/sdlWindowSystem.h"
#include "platformSDL/windowProc.h"
#include "platformSDL/windowSystem.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace morvel::test;

namespace
{
/// How the steps reach the canvas: a mouse move, a button press or release.
struct Pointer
{
   std::function<void(S32, S32)> moveTo;
   std::function<void(bool)> button;
};

/// The editor's scripts over the fixture font, and the fixture GUI in the scratch folder.
void startEditor(ScratchDir& scratch)
{
   Con::evaluate("$GuiEditor::fontType = \"Fixture\"; $GuiEditor::fontSize = 12;", false);
   for (const char* profile : {"GuiDefaultProfile", "GuiButtonProfile", "GuiTextProfile", "GuiMenuBarProfile"})
   {
      Con::evaluate((std::string("new GuiControlProfile(") + profile +
                     ") { fontType = \"Fixture\"; fontSize = 12; fontColor = \"0 0 0 255\"; modal = true;"
                     " canKeyFocus = true; };")
                       .c_str(),
                    false);
   }
   scratch.makeDir("edit");
   scratch.writeFile("edit/fixture.gui", readGuiFixture("editorFixture.gui"));
   // As in the game folder: the editor's images are found beside its script, inside the game.
   std::filesystem::copy(MORVEL_SOURCE_DIR "/game/editor", scratch / "editor", std::filesystem::copy_options::recursive);
   Con::evaluate("exec(\"editor/guiEditor.cs\");"
                   "exec(\"edit/fixture.gui\");"
                   "GuiEdit(EditFixtureGui, \"edit/fixture.gui\");",
                 false);
}

Point2I canvasPointOf(const char* name, Point2I local)
{
   GuiControl* control = nullptr;
   EXPECT_TRUE(Sim::findObject(name, control)) << name;
   return control ? control->localToGlobalCoord(local) : Point2I(0, 0);
}

void dragFromTo(const Pointer& pointer, Point2I from, Point2I to)
{
   pointer.moveTo(from.x, from.y);
   pointer.button(true);
   // Two steps: the second move is a drag from a point already inside the control.
   pointer.moveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
   pointer.moveTo(to.x, to.y);
   pointer.button(false);
}

void clickAt(const Pointer& pointer, Point2I at)
{
   pointer.moveTo(at.x, at.y);
   pointer.button(true);
   pointer.button(false);
}

std::string field(const char* object, const char* name)
{
   SimObject* found = Sim::findObject(object);
   return found ? found->getDataField(name, nullptr) : "<gone>";
}

/// Select, move, size, edit and apply, save through the menu.
void editAndSave(const Pointer& pointer, GuiCanvas* canvas)
{
   canvas->renderFrame(false, false);

   // The control tree shows the GUI.
   Con::evaluate("$GuiTestTreeItems = GuiEditorTree.getItemCount();", false);
   EXPECT_GT(Con::getIntVariable("$GuiTestTreeItems"), 0);
   const Point2I button = canvasPointOf("EditFixtureButton", Point2I(40, 12));
   clickAt(pointer, button);
   GuiEditCtrl* editor = nullptr;
   ASSERT_TRUE(Sim::findObject("GuiEditor", editor));
   ASSERT_EQ(editor->getSelection().size(), 1u);
   EXPECT_STREQ(editor->getSelection()[0]->getName(), "EditFixtureButton");

   dragFromTo(pointer, button, button + Point2I(30, 20));
   EXPECT_EQ(field("EditFixtureButton", "position"), "70 60");

   // The bottom-right knob sits on the last pixel of the control; the new far edge
   // is where the mouse is.
   const Point2I corner = canvasPointOf("EditFixtureButton", Point2I(79, 23));
   dragFromTo(pointer, corner, corner + Point2I(20, 6));
   EXPECT_EQ(field("EditFixtureButton", "extent"), "99 29");
   canvas->renderFrame(false, false);

   // The inspector follows the selection; its text editor for the button's text.
   GuiControl* textEditor = nullptr;
   const std::string editorName =
      "Inspector" + std::to_string(Sim::findObject("EditFixtureButton")->getId()) + "_text8_0";
   ASSERT_TRUE(Sim::findObject(editorName.c_str(), textEditor)) << editorName;
   EXPECT_STREQ(textEditor->getScriptValue(), "Press");
   textEditor->setScriptValue("Pushed");
   clickAt(pointer, canvasPointOf("GuiEditorInspectApply", Point2I(10, 10)));
   EXPECT_EQ(field("EditFixtureButton", "text"), "Pushed");

   // File > Save: the menu's first title, its second row.
   clickAt(pointer, canvasPointOf("GuiEditorMenuBar", Point2I(10, 10)));
   canvas->renderFrame(false, false);
   clickAt(pointer, canvasPointOf("GuiEditorMenuBar", Point2I(10, 20 + 2 + 3 + 15 + 7)));
}

/// Close the editor, delete the GUI, execute the saved file and save it again.
void reloadAndCompare(ScratchDir& scratch)
{
   const std::string saved = scratch.readFile("edit/fixture.gui");
   ASSERT_NE(saved.find("Pushed"), std::string::npos) << saved;
   Con::evaluate("GuiEditClose(); EditFixtureGui.delete(); exec(\"edit/fixture.gui\");", false);
   EXPECT_EQ(field("EditFixtureButton", "text"), "Pushed");
   EXPECT_EQ(field("EditFixtureButton", "position"), "70 60");
   EXPECT_EQ(field("EditFixtureButton", "extent"), "99 29");
   EXPECT_EQ(field("EditFixtureLabel", "text"), "Label");
   Con::evaluate("EditFixtureGui.save(\"edit/fixture.gui\");", false);
   EXPECT_EQ(scratch.readFile("edit/fixture.gui"), saved);
}

class EditorSessionTest : public GuiTest
{
protected:
   /// The mouse as canvas events.
   Pointer pointer()
   {
      return {[this](S32 x, S32 y) { moveTo(x, y); },
              [this](bool down) {
                 InputEvent event = GuiInput::button(0, down ? InputEvent::Make : InputEvent::Break);
                 canvas->processInputEvent(&event);
              }};
   }
};

/// A file of the game's own folder, as shipped.
std::string shippedFile(const std::string& name)
{
   std::ifstream in(std::string(MORVEL_SOURCE_DIR "/game/") + name, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string editedGuiName()
{
   SimObject* gui = Sim::findObject(Con::getVariable("$GuiEditor::content"));
   return gui && gui->getName() ? gui->getName() : "<none>";
}
} // namespace

TEST_F(EditorSessionTest, EditSaveAndReload)
{
   startEditor(scratch);
   editAndSave(pointer(), canvas);
   reloadAndCompare(scratch);
}

TEST_F(EditorSessionTest, CopyPasteAndSaveAsThroughTheMenus)
{
   startEditor(scratch);
   scratch.makeDir("editor");
   const Pointer pointer = this->pointer();
   canvas->renderFrame(false, false);
   clickAt(pointer, canvasPointOf("EditFixtureButton", Point2I(40, 12)));
   // Edit is the second title ("File" is 28 pixels wide, titles 12 wider); rows 15 high.
   auto choose = [&](S32 titleX, S32 row) {
      clickAt(pointer, canvasPointOf("GuiEditorMenuBar", Point2I(titleX, 10)));
      canvas->renderFrame(false, false);
      clickAt(pointer, canvasPointOf("GuiEditorMenuBar", Point2I(titleX, 20 + 2 + 3 + 15 * row + 7)));
   };
   choose(50, 0); // Copy
   choose(50, 1); // Paste
   GuiControl* gui = nullptr;
   ASSERT_TRUE(Sim::findObject("EditFixtureGui", gui));
   ASSERT_EQ(gui->size(), 3u);
   GuiEditCtrl* editor = nullptr;
   ASSERT_TRUE(Sim::findObject("GuiEditor", editor));
   ASSERT_EQ(editor->getSelection().size(), 1u);
   EXPECT_EQ(editor->getSelection()[0], gui->last());
   EXPECT_STREQ(gui->last()->getDataField("text", nullptr), "Press");

   // Save As asks for a name; what is typed is a value, never script.
   choose(10, 2);
   script("GuiEditorPromptText.setValue(\"edit/other.gui\"); GuiEditor::promptDone(true);");
   EXPECT_NE(scratch.readFile("edit/other.gui").find("EditFixtureGui"), std::string::npos);
   choose(10, 2);
   script("GuiEditorPromptText.setValue(\"x\\\"); $GuiTestInjected = 1; //\"); GuiEditor::promptDone(true);");
   EXPECT_STREQ(Con::getVariable("$GuiTestInjected"), "");
}

TEST_F(EditorSessionTest, OpenEditsWhatSaveWroteAndTheShippedGuisAndAFailedOpenLeavesNothing)
{
   startEditor(scratch);
   const SimObjectId first = Sim::findObject("EditFixtureGui")->getId();
   script("GuiEditor::save(\"edit/saved.gui\"); GuiEditor::open(\"edit/saved.gui\");");
   EXPECT_EQ(editedGuiName(), "EditFixtureGui");
   EXPECT_NE(Con::getIntVariable("$GuiEditor::content"), S32(first)) << "the copy the file made";

   for (const auto& [file, name] : {std::pair{"ui/mainScreen.gui", "MainScreen"}, {"ui/consoleDlg.gui", "ConsoleDlg"}})
   {
      scratch.writeFile(file, shippedFile(file));
      script(std::string("GuiEditor::open(\"") + file + "\");");
      EXPECT_EQ(editedGuiName(), name) << file;
   }

   // Objects that are no GUI, and a file that does not compile: nothing stays, the
   // editor keeps its GUI.
   const std::string edited = Con::getVariable("$GuiEditor::content");
   scratch.writeFile("edit/noGui.gui",
                     "new ScriptObject(StrayObject); new GuiControlProfile(StrayProfile); new SimSet(StraySet);");
   scratch.writeFile("edit/broken.gui", "new GuiControl(Broken) {");
   for (const char* file : {"edit/noGui.gui", "edit/broken.gui"})
   {
      capture.clear();
      script(std::string("GuiEditor::open(\"") + file + "\");");
      EXPECT_TRUE(capture.contains("makes no GUI")) << file;
      EXPECT_EQ(Con::getVariable("$GuiEditor::content"), edited) << file;
   }
   for (const char* stray : {"StrayObject", "StrayProfile", "StraySet", "Broken"})
      EXPECT_EQ(Sim::findObject(stray), nullptr) << stray;
}

TEST_F(EditorSessionTest, TheTreeListsTheGuiAndExpandsWithClicksAndArrowKeys)
{
   startEditor(scratch);
   GuiTreeViewCtrl* tree = nullptr;
   ASSERT_TRUE(Sim::findObject("GuiEditorTree", tree));
   canvas->renderFrame(false, false);
   auto rows = [&] {
      canvas->renderFrame(false, false);
      std::string names;
      for (const GuiTreeViewBase::Item* item : tree->getVisibleItems())
         names += std::string(names.empty() ? "" : " ") + (item->object ? item->object->getName() : "?");
      return names;
   };
   ASSERT_EQ(rows(), "EditFixtureGui EditFixtureButton EditFixtureLabel");
   auto selected = [&] {
      GuiEditCtrl* editor = nullptr;
      Sim::findObject("GuiEditor", editor);
      return editor && editor->getSelection().size() == 1 ? editor->getSelection()[0]->getName() : "<none>";
   };

   // A click on the first row's text selects the GUI; the keys walk and fold the tree.
   const Pointer pointer = this->pointer();
   clickAt(pointer, tree->localToGlobalCoord(Point2I(60, 10)));
   EXPECT_TRUE(tree->isFirstResponder());
   press(KEY_DOWN);
   EXPECT_STREQ(selected(), "EditFixtureButton");
   press(KEY_DOWN);
   EXPECT_STREQ(selected(), "EditFixtureLabel");
   press(KEY_LEFT);
   press(KEY_LEFT);
   EXPECT_EQ(rows(), "EditFixtureGui");
   press(KEY_RIGHT);
   EXPECT_EQ(rows(), "EditFixtureGui EditFixtureButton EditFixtureLabel");

   // The box in front of the first row folds and unfolds it.
   clickAt(pointer, tree->localToGlobalCoord(Point2I(7, 10)));
   EXPECT_EQ(rows(), "EditFixtureGui");
   clickAt(pointer, tree->localToGlobalCoord(Point2I(7, 10)));
   EXPECT_EQ(rows(), "EditFixtureGui EditFixtureButton EditFixtureLabel");
}

TEST_F(EditorSessionTest, NewControlShowsItsLabelOpensQuietlyAndF10Closes)
{
   startEditor(scratch);
   canvas->renderFrame(false, false);
   GuiControlListPopUp* classes = nullptr;
   ASSERT_TRUE(Sim::findObject("GuiEditorClassPopUp", classes));
   EXPECT_STREQ(classes->getText(), "New control...");
   capture.clear();
   clickAt(pointer(), canvasPointOf("GuiEditorClassPopUp", Point2I(20, 9)));
   canvas->renderFrame(false, false);
   for (const ConsoleCapture::Message& message : capture.messages())
      EXPECT_EQ(message.level, 0u) << message.text;
   // Escape closes the list; F10 the editor.
   press(KEY_ESCAPE);
   press(KEY_F1 + 9);
   EXPECT_EQ(Sim::findObject("GuiEditor"), nullptr);
   EXPECT_EQ(canvas->getContentControl(), Sim::findObject("EditFixtureGui"));
}

//------------------------------------------------------------------------------
// The same on a real window: the mouse comes from SDL events through the pump.

namespace
{
/// Hands the pump's events to the canvas as the game does.
class CanvasGame : public GameInterface
{
public:
   void processInputEvent(InputEvent* event) override
   {
      if (GuiCanvas* canvas = GuiCanvas::get())
         canvas->processInputEvent(event);
   }
   void processMouseMoveEvent(MouseMoveEvent* event) override
   {
      if (GuiCanvas* canvas = GuiCanvas::get())
         canvas->processMouseMoveEvent(event);
   }
};

class EditorSessionWindowTest : public GuiWindowTest
{
protected:
   void SetUp() override
   {
      GuiWindowTest::SetUp();
      if (IsSkipped())
         return;
      script("$created = createCanvas(\"Morvel editor test\");");
      ASSERT_TRUE(Con::getBoolVariable("$created"));
      canvas = GuiCanvas::get();
      Platform::setWindowSystem(SDLWindowSystem::get());
      Platform::initWindowState();
      Platform::openWindowMessages();
      Platform::pumpWindowMessages();
   }
   void TearDown() override
   {
      if (!IsSkipped())
      {
         Platform::closeWindowMessages();
         Platform::setWindowSystem(nullptr);
      }
      GuiWindowTest::TearDown();
   }

   static void push(SDL_Event& event)
   {
      ASSERT_EQ(SDL_PushEvent(&event), 1);
      Platform::pumpWindowMessages();
   }
   static Uint32 windowId() { return SDL_GetWindowID(GameWindow::get()); }

   CanvasGame game;
};
} // namespace

TEST_F(EditorSessionWindowTest, EditSaveAndReloadFromMouseEvents)
{
   startEditor(scratch);
   const Pointer pointer{[](S32 x, S32 y) {
                            SDL_Event motion = {};
                            motion.type = SDL_MOUSEMOTION;
                            motion.motion.windowID = windowId();
                            motion.motion.x = x;
                            motion.motion.y = y;
                            push(motion);
                         },
                         [](bool down) {
                            SDL_Event event = {};
                            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                            event.button.windowID = windowId();
                            event.button.button = SDL_BUTTON_LEFT;
                            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
                            push(event);
                         }};
   editAndSave(pointer, canvas);

   // The knobs of the moved and sized button: black centres in white frames.
   script("GuiEditor.select(EditFixtureButton); GuiEditor.makeFirstResponder(true);");
   canvas->renderFrame(false, false);
   const Point2I topLeft = canvasPointOf("EditFixtureButton", Point2I(0, 0));
   const Point2I bottomRight = canvasPointOf("EditFixtureButton", Point2I(98, 28));
   for (const Point2I& knob : {topLeft, bottomRight})
   {
      EXPECT_EQ(pixel(knob), ColorI(0, 0, 0, 255)) << knob.x << "," << knob.y;
      EXPECT_EQ(pixel(knob - Point2I(3, 0)), ColorI(255, 255, 255, 255)) << knob.x << "," << knob.y;
   }
   reloadAndCompare(scratch);
}
