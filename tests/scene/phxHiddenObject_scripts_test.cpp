/*
 * Tests the scene's Lua script functions by running Lua text against a fixture engine and checking
 * the engine, controls, sound log and Lua globals afterwards. ScriptScene adds three things: an
 * error hook that gathers every script error into errors, Run, Global and Eval to run code and
 * read results back as text, and Add to create named controls. Eval assigns the expression to the
 * global r and then reads r, so each check is one Lua round trip. The error hook belongs to the
 * current script state, so the tests install it again after ClearScript and after Init.
 */
#include "scene/phxHiddenObject_scripts.h"

#include <gtest/gtest.h>

#include <set>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxLuaLibrary.h"
#include "DevuredLib/phxParticle.h"
#include "platform/exception.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_translations.h"
#include "scene/phxHiddenObject_wanimation.h"
#include "tests/engine/log_capture.h"
#include "tests/scene/scene_fixture.h"
#include "tools/lib/particle_samples.h"

using namespace phxHiddenObject;

namespace {

// A scene engine whose script errors are kept, with helpers to run Lua and read its globals.
struct ScriptScene : scene_test::SceneFixture {
  // Errors are gathered rather than failing at once, so a test can check both the false result of
  // Run and the message text.
  ScriptScene() {
    engine->GetScript()->SetOnError(
        [this](phxScripting::TPHXScript&, const std::string& Error) { errors.push_back(Error); });
    engine->Update(1);  // level requests are taken only some time after the last one
  }
  // Returns false when the Lua code raises an error; the hook has then already appended that
  // error's text to errors.
  bool Run(const std::string& Code) { return engine->GetScript()->RunString(Code); }
  // The global's value as Lua gives it as text ("nil" for nil, "true"/"false" for booleans).
  std::string Global(const std::string& Name) {
    const phxScripting::TLuaApi& lua = phxScripting::Lua();
    lua_State* L = engine->GetScript()->GetLuaState();
    lua.getGlobal(L, Name);
    std::string text;
    // nil and booleans are spelled out here; every other type goes through toText, so a number
    // such as 12 reads as "12".
    switch (lua.lua_type(L, -1)) {
      case LUA_TNIL:
        text = "nil";
        break;
      case LUA_TBOOLEAN:
        text = lua.lua_toboolean(L, -1) ? "true" : "false";
        break;
      default:
        text = lua.toText(L, -1);
    }
    // Pops the value getGlobal pushed, keeping the Lua stack balanced across many calls.
    lua.pop(L, 1);
    return text;
  }
  bool IsFunction(const std::string& Name) {
    const phxScripting::TLuaApi& lua = phxScripting::Lua();
    lua_State* L = engine->GetScript()->GetLuaState();
    lua.getGlobal(L, Name);
    const bool function = lua.isFunction(L, -1);
    lua.pop(L, 1);
    return function;
  }
  std::string Eval(const std::string& Expression) {
    // On failure the message adds the latest gathered error; r then still holds its earlier value,
    // so the equality check that follows fails too.
    EXPECT_TRUE(Run("r = " + Expression)) << Expression << (errors.empty() ? "" : ": " + errors.back());
    return Global("r");
  }
  template <class T>
  T* Add(const std::string& Name, TPHXContainer* Parent = nullptr) {
    // With no parent given, the control goes under the engine's root container.
    T* control = NewControl<T>(engine.get(), Parent ? Parent : engine->GetRoot());
    control->SetName(Name);
    return control;
  }
  std::vector<std::string> errors;
};

}  // namespace

// ---- registration and arguments ---------------------------------------------------------------

TEST(SceneScripts_Registry, All71NamesAreFunctionsOnEveryStateTheEngineMakes) {
  ScriptScene s;
  const std::vector<std::string> names = SceneScriptFunctionNames();
  // Checks the count and that every name is distinct, so a duplicated registration cannot make up
  // for a missing one.
  EXPECT_EQ(names.size(), 71u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 71u);
  EXPECT_EQ(names.front(), "Source");
  EXPECT_EQ(names.back(), "BlackHint");
  // The second pass runs on the fresh state ClearScript builds, showing registration happens for
  // every new state and not only the first.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& name : names) EXPECT_TRUE(s.IsFunction(name)) << name << " pass " << pass;
    s.engine->ClearScript();  // a new state gets them again
    // The tests install the error hook again after ClearScript.
    s.engine->GetScript()->SetOnError(
        [&s](phxScripting::TPHXScript&, const std::string& Error) { s.errors.push_back(Error); });
  }
}

TEST(SceneScripts_Arguments, AWrongRequiredArgumentIsALuaErrorNamingTheFunction) {
  ScriptScene s;
  struct Case {
    const char* call;
    const char* function;
  };
  // Each call leaves out or mistypes a required argument; the second field is the exact name the
  // error must quote.
  const Case cases[] = {
      {"PlaySfx()", "PlaySfx"},
      {"playsfx({})", "playsfx"},
      {"SetaInteger('a', 'x')", "SetaInteger"},
      {"PegaInteger()", "PegaInteger"},
      {"ShowWindow('w')", "ShowWindow"},
      {"LuaRandom(1)", "LuaRandom"},
      {"AnimAddFrame('a', 1, 2)", "AnimAddFrame"},
      {"TravaGui()", "TravaGui"},
      {"CriaFadeOut(1, 2, 'img')", "CriaFadeOut"},
      {"exists()", "exists"},
      {"pos('a')", "pos"},
      {"arredonda('x')", "arredonda"},
      {"SetVisible('a')", "SetVisible"},
      {"TranslateTag()", "TranslateTag"},
      {"Collide('a')", "Collide"},
      {"LoadLevel()", "LoadLevel"},
      {"DrawLine(1, 2, 3, 4)", "DrawLine"},
  };
  for (const Case& c : cases) {
    // Cleared so that errors[0] belongs to this call alone.
    s.errors.clear();
    EXPECT_FALSE(s.Run(c.call)) << c.call;
    ASSERT_EQ(s.errors.size(), 1u) << c.call;
    // The function name must appear inside single quotes, as in 'PlaySfx', so a bare substring
    // match elsewhere in the message does not count.
    EXPECT_NE(s.errors[0].find(std::string("'") + c.function + "'"), std::string::npos) << s.errors[0];
  }
  // A number stands for a required text; optional values of another kind take their defaults.
  EXPECT_TRUE(s.Run("SetaString(5, 6)"));
  // The number 5 becomes the variable name "5" and 6 becomes its text value "6".
  EXPECT_EQ(s.engine->getString("5")->GetValue(), "6");
  // 'nine' is not numeric, so the default is dropped and the new integer reads -1, the value a
  // fresh integer starts with.
  EXPECT_EQ(s.Eval("PegaInteger('fresh', 'nine')"), "-1");
  EXPECT_EQ(s.Eval("PegaInteger('numeric', '7')"), "7");  // a numeric text is a number
}

TEST(SceneScripts_Arguments, TextCrossesInWindows1252BothWaysAndTagsAsUtf8) {
  ScriptScene s;
  // In Lua source \233 is the single byte 0xE9; the engine stores it in its two-byte UTF-8 form.
  EXPECT_TRUE(s.Run("SetaString('dish', 'caf\\233')"));  // byte 0xE9
  EXPECT_EQ(s.engine->getString("dish")->GetValue(), "caf\xC3\xA9");
  // Reading the variable back turns it into the single 8-bit byte again.
  EXPECT_EQ(s.Eval("PegaString('dish') == 'caf\\233'"), "true");
  EXPECT_EQ(s.Eval("pos('\\233', 'caf\\233')"), "4");  // counted in 8-bit characters

  // Translations are held in UTF-8 and TranslateTag passes them to Lua unchanged; a tag with no
  // translation comes back as the tag itself.
  s.root->GetTranslations()->Add("greet", "Ol\xC3\xA1");
  EXPECT_EQ(s.Eval("TranslateTag('greet')"), "Ol\xC3\xA1");
  EXPECT_EQ(s.Eval("TranslateTag('unknown')"), "unknown");
  s.engine->SetHOGame(nullptr);
  EXPECT_EQ(s.Eval("TranslateTag('greet')"), "greet");  // no game root: the tag itself
  // Puts the game root back so that fixture teardown sees the state it set up.
  s.engine->SetHOGame(s.root.get());
}

// ---- sounds -----------------------------------------------------------------------------------

TEST(SceneScripts_Sound, EffectArgumentsInEitherOrder) {
  ScriptScene s;
  s.music.LoadSfx("ding", s.Data("musicsfx/sfx/ding.ogg"));
  struct Case {
    const char* call;
    bool looped;
    float delay;
  };
  // A boolean sets looping and a number sets the delay, in either order; in the last case the
  // number is the fourth argument, so no delay is read and the effect plays at once.
  for (const Case& c :
       {Case{"PlaySfx('ding', true, 2)", true, 2}, Case{"playsfx('ding', 2, true)", true, 2},
        Case{"PlaySfx('ding', 3)", false, 3}, Case{"PlaySfx('ding', false, 'x', 0.5)", false, 0}}) {
    // The delayed queue is emptied for each case so its size shows only this call's effect.
    s.engine->GetSonsATocar().clear();
    const int before = s.sound.Count("play");
    ASSERT_TRUE(s.Run(c.call)) << c.call;
    // With no delay the sound layer plays at once and nothing is queued.
    if (c.delay == 0) {
      EXPECT_EQ(s.sound.Count("play"), before + 1) << c.call;  // at once
      EXPECT_TRUE(s.engine->GetSonsATocar().empty()) << c.call;
      continue;
    }
    ASSERT_EQ(s.engine->GetSonsATocar().size(), 1u) << c.call;
    EXPECT_EQ(s.engine->GetSonsATocar()[0]->FLooped, c.looped) << c.call;
    EXPECT_FLOAT_EQ(s.engine->GetSonsATocar()[0]->GetDelay(), c.delay) << c.call;
  }
  s.music.Update(1);  // the manager skips an effect asked for twice within 0.05 s
  const int before = s.sound.Count("play");
  // A call with no extra arguments plays at once and queues nothing.
  ASSERT_TRUE(s.Run("PlaySfx('ding')"));
  EXPECT_EQ(s.sound.Count("play"), before + 1);
  EXPECT_TRUE(s.engine->GetSonsATocar().empty());
}

TEST(SceneScripts_Sound, StopSfxStopsALoopingEffectWhateverTheVolume) {
  ScriptScene s;
  s.music.LoadSfx("rain", s.Data("musicsfx/sfx/rain.ogg"));
  ASSERT_TRUE(s.Run("PlaySfx('rain', true)"));
  s.engine->SetSFXVolume(0);  // the player turned effects off while it loops
  ASSERT_TRUE(s.Run("StopSfx('rain')"));
  // Exactly one stop reaches the sound layer even though effects are muted.
  EXPECT_EQ(s.sound.Count("stop"), 1);
}

TEST(SceneScripts_Sound, StreamsAndTheirFadesRefuseHandlesBelowOne) {
  ScriptScene s;
  // Creates the voice-over file, so 'hello' is found while 'missing' is not; found streams get
  // handles from 1 upwards and a miss returns 0.
  s.Data("musicsfx/voice over/hello.ogg");
  EXPECT_EQ(s.Eval("PlayStream('missing')"), "0");
  EXPECT_EQ(s.Eval("PlayStream('hello')"), "1");
  StreamId = 0;
  // A stream that never started: nothing is stopped or faded (the sound layer reads -1 as
  // "every source").
  for (const char* call :
       {"StopStream(-1)", "StopStream(0)", "StopStream()", "FadeOutStream(-1)", "FadeOutStream()"})
    ASSERT_TRUE(s.Run(call)) << call;
  EXPECT_EQ(s.sound.Count("stopstream"), 0);
  EXPECT_TRUE(s.engine->GetSonsAFadeOut().empty());
  // A fade built straight away with handle -1 finishes on its first Update and sets no volume, so
  // it never reaches "every source".
  TStreamAFadeOut stray(s.engine.get(), -1);
  EXPECT_TRUE(stray.Update(0.1f));
  EXPECT_EQ(s.sound.Count("volume"), 0);

  // A finished fade stops its stream.
  ASSERT_TRUE(s.Run("FadeOutStream(1)"));
  s.Run(" ");
  // Twelve updates of 0.25 s give 3 s in all, enough for the fade to finish and remove itself from
  // the list.
  for (int i = 0; i < 12; ++i) s.engine->Update(0.25f);
  EXPECT_TRUE(s.engine->GetSonsAFadeOut().empty());
  ASSERT_EQ(s.sound.Count("stopstream"), 1);
  // The stop is addressed to handle 1, the one faded.
  EXPECT_EQ(s.sound.calls.back().id, 1);
  ASSERT_TRUE(s.Run("StopStream(1)"));
  EXPECT_EQ(s.sound.Count("stopstream"), 2);

  // In design mode PlayStream plays nothing and returns no value, which Eval reads as nil.
  s.engine->SetDesignMode(true);
  EXPECT_EQ(s.Eval("PlayStream('hello')"), "nil");
}

// ---- windows and the control tree ------------------------------------------------------------

TEST(SceneScripts_Windows, ShowCloseAndCloseModal) {
  ScriptScene s;
  s.music.LoadSfx("closemenu", s.Data("musicsfx/sfx/closemenu.ogg"));
  auto* window = s.Add<TPHXContainer>("options");
  window->SetSize({200, 100});
  window->SetVisible(false);
  ASSERT_TRUE(s.Run("ShowWindow('options', 0.5)"));
  EXPECT_TRUE(window->GetAnimation().GetActive());
  // Centred horizontally: half the project width minus half the window's width of 200, that is
  // minus 100.
  EXPECT_FLOAT_EQ(window->GetLeft(),
                  static_cast<float>(s.engine->GetProject()->GetWidth()) / 2 - 100);  // centred
  EXPECT_EQ(s.engine->GetFocused(), window);
  // After one second the show animation has ended and the window is visible.
  s.engine->Update(1);
  EXPECT_TRUE(window->GetVisible());

  // No modal window exists yet, so there is no dialog.
  EXPECT_EQ(s.Eval("TemGameDialog()"), "false");
  s.engine->SetModal(window, true);
  EXPECT_EQ(s.Eval("TemGameDialog()"), "true");
  ASSERT_TRUE(s.Run("CloseWindow()"));  // the modal window slides out over 0.2 s
  EXPECT_TRUE(window->GetAnimation().GetActive());
  // At 0.1 s the slide is still running and the window still shows; by 0.25 s in all, past 0.2, it
  // is hidden.
  s.engine->Update(0.1f);
  EXPECT_TRUE(window->GetVisible());
  s.engine->Update(0.15f);
  EXPECT_FALSE(window->GetVisible());

  // Moves the music clock a second on, past the 0.05 s repeat guard, so the next "closemenu" is
  // counted as a new play.
  s.music.Update(1);
  const int before = s.sound.Count("play");
  // No window has this name, yet the close sound still plays.
  ASSERT_TRUE(s.Run("CloseModal('nobody')"));
  EXPECT_EQ(s.sound.Count("play"), before + 1);  // "closemenu" all the same
  // Hidden, the window gave its modal state back; shown again, it takes it as a dialog's show does.
  EXPECT_EQ(s.engine->GetModal(), nullptr);
  window->SetVisible(true);
  s.engine->SetModal(window, true);
  s.music.Update(1);
  // With no name, the current modal window is hidden at once, with no engine update in between.
  ASSERT_TRUE(s.Run("CloseModal()"));
  EXPECT_FALSE(window->GetVisible());
  EXPECT_EQ(s.sound.Count("play"), before + 2);
}

TEST(SceneScripts_Windows, TreeQueriesAndMoves) {
  ScriptScene s;
  auto* box = s.Add<TPHXContainer>("box");
  auto* first = s.Add<TPHXControl>("first");
  auto* second = s.Add<TPHXControl>("second");
  // Control names are matched without regard to case: 'FIRST' finds "first".
  EXPECT_EQ(s.Eval("exists('FIRST')"), "true");
  EXPECT_EQ(s.Eval("exists('third')"), "false");
  ASSERT_TRUE(s.Run("MoveToFront('first')"));
  // MoveToFront puts the control last in its parent's list and SendToBack puts it at index 0.
  EXPECT_EQ(s.engine->GetRoot()->GetControls()->GetList().back(), first);
  ASSERT_TRUE(s.Run("SendToBack('second')"));
  EXPECT_EQ(s.engine->GetRoot()->GetControls()->GetItem(0), second);
  ASSERT_TRUE(s.Run("ChangeParent('second', 'box')"));
  EXPECT_EQ(second->GetParent(), box);
  ASSERT_TRUE(s.Run("ChangeParent('box', 'second')"));  // not a container: stays
  EXPECT_EQ(box->GetParent(), s.engine->GetRoot());

  EXPECT_EQ(s.Eval("EngineRoot() ~= nil"), "true");
  // Source() returns a table whose Name field is the current source control's name.
  s.engine->ExecuteScript("function WhoAmI(sender) who = Source().Name end");
  s.engine->SetSourceControl(first);
  s.engine->ExecuteEvent(first, "WhoAmI");
  EXPECT_EQ(s.Global("who"), "first");

  // A delayed show; a delay of 0 cancels one still pending.
  first->SetVisible(false);
  // A delayed show keeps its delay on the control instead of showing it now.
  ASSERT_TRUE(s.Run("SetVisible('first', 1)"));
  EXPECT_FLOAT_EQ(first->GetDelaySetControlVisible(), 1);
  ASSERT_TRUE(s.Run("SetVisible('first', 0)"));
  EXPECT_FLOAT_EQ(first->GetDelaySetControlVisible(), 0);

  // TravaGui stores its argument as the engine's GUI tick counter.
  ASSERT_TRUE(s.Run("TravaGui(2)"));
  EXPECT_FLOAT_EQ(s.engine->GetTravaGuiTickCont(), 2);
  // No mouse press has been sent, so MouseDown is false.
  EXPECT_EQ(s.Eval("MouseDown()"), "false");
}

// ---- animations, particles and layers ---------------------------------------------------------

TEST(SceneScripts_Effects, AnimationsOfNamedControls) {
  ScriptScene s;
  auto* image = s.Add<TPHXImagem>("walker");
  auto* copy = s.Add<TPHXImagem>("copy");
  // Each call adds one path frame: a time, then x and y.
  ASSERT_TRUE(s.Run("AnimAddFrame('walker', 0.5, 10, 20) AnimAddFrame('walker', 1, 30, 40)"));
  ASSERT_EQ(image->GetPath().Items().GetCount(), 2);
  EXPECT_FLOAT_EQ(image->GetPath().Items()[1].Position.X, 30);  // no picture: half of 0 added
  // CopyAnim gives "copy" both frames of "walker".
  ASSERT_TRUE(s.Run("CopyAnim('walker', 'copy')"));
  EXPECT_EQ(copy->GetPath().Items().GetCount(), 2);
  ASSERT_TRUE(s.Run("PlayAnim('walker', 0)"));
  EXPECT_EQ(image->GetPathStatus(), psPlaying);
  ASSERT_TRUE(s.Run("StopAnim('walker')"));
  EXPECT_EQ(image->GetPathStatus(), psStop);
  ASSERT_TRUE(s.Run("AnimClear('copy')"));
  EXPECT_EQ(copy->GetPath().Items().GetCount(), 0);
  // AnimationActive reads the control's animation, not its path: after the path played and stopped
  // it is false, and only AnimateAlpha makes it true.
  EXPECT_EQ(s.Eval("AnimationActive('walker')"), "false");
  EXPECT_EQ(s.Eval("AnimationActive('nobody')"), "false");
  image->GetAnimation().AnimateAlpha(0, 1, 0, 1, false);
  EXPECT_EQ(s.Eval("AnimationActive('walker')"), "true");

  auto* animation = s.Add<TWAnimation>("intro");
  animation->SetVisible(false);
  // PlayWAnim both shows a hidden TWAnimation and starts it.
  ASSERT_TRUE(s.Run("PlayWAnim('intro')"));
  EXPECT_TRUE(animation->GetVisible());
  EXPECT_TRUE(animation->getPlaying());
  auto* later = s.Add<TWAnimation>("later");
  // With a delay the animation waits: it is not playing yet and keeps the 1.5 s delay.
  ASSERT_TRUE(s.Run("PlayWAnim('later', 1.5)"));
  EXPECT_FALSE(later->getPlaying());
  EXPECT_FLOAT_EQ(later->GetDelay(), 1.5f);
  ASSERT_TRUE(s.Run("PlayAnim('intro') PlayVideo('walker') StopParticle('walker')"));  // wrong kinds: nothing
}

TEST(SceneScripts_Effects, ParticlesBubblesAndFades) {
  ScriptScene s;
  phxParticle::TPHXParticleEffect effect;
  tools::BuildSampleEffect("sparks", effect);
  // The effect is saved under data/particles as "sparks", the name the layer asks for.
  effect.SaveToFile(s.dir.write("data/particles/sparks.phxpar", ""));
  auto* layer = s.Add<TPHXLayerParticle>("burst");
  layer->SetParticleName("sparks");
  ASSERT_TRUE(s.Run("PlayParticle('burst')"));
  // One engine update is run before the particle is checked.
  s.engine->Update(0.05f);
  ASSERT_NE(layer->GetParticle(), nullptr);
  ASSERT_TRUE(s.Run("StopParticle('burst')"));

  // Three bubbles in a hundred calls, on average.
  SceneRandomize(3);
  auto* pond = s.Add<TPHXContainer>("pond");
  // 400 calls at about 3 in 100 give 12 bubbles on average; the bounds 3 to 29 leave room on both
  // sides.
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(s.Run("CreateBubbles('pond')"));
  const int bubbles = pond->GetControls()->GetCount();
  EXPECT_GT(bubbles, 2);
  EXPECT_LT(bubbles, 30);

  // Without an extended scene container there is no play: no fade-out layer, no hint bar.
  const int before = s.engine->GetRoot()->GetControls()->GetCount();
  ASSERT_TRUE(s.Run("CriaFadeOut(1, 2, 'img', 'pat', 1) BlackHint('look') MostraWellDone('a', 'b')"));
  ASSERT_TRUE(s.Run("AchouItemInventario('img', 'key', 'slot') gruda('burst') BackToOrigin('burst')"));
  // None of these calls added a control to the root.
  EXPECT_EQ(s.engine->GetRoot()->GetControls()->GetCount(), before);
  ASSERT_TRUE(s.Run("BlackHint('later', 2)"));
  // Given a delay, BlackHint queues one delayed event even with no extended scene container
  // present.
  EXPECT_EQ(s.engine->GetDelayedEvents().size(), 1u);
}

// An extended scene container whose found items fail, as a scene missing the item's slot does.
class FailingFindScene : public TPHXGameContainerEX {
  PHX_GUI_CLASS(FailingFindScene, TPHXGameContainerEX)

 public:
  using TPHXGameContainerEX::TPHXGameContainerEX;
  void AchouItemInventario(const std::string&, const std::string&, const std::string& AControlName,
                           const std::string&, const std::string&) override {
    throw platform::Exception("no slot " + AControlName);
  }
};

TEST(SceneScripts_Effects, AFindThatFailsLetsTheScriptGoOnAndIsLogged) {
  ScriptScene s;
  // Added under the root, so script calls to AchouItemInventario reach this scene.
  NewControl<FailingFindScene>(s.engine.get(), s.engine->GetRoot());
  testing_support::LogCapture log;
  // Run returns true: the exception is caught inside the call, and 'after = 1' still runs.
  ASSERT_TRUE(s.Run("AchouItemInventario('img', 'key', 'slot') after = 1"));
  EXPECT_EQ(s.Global("after"), "1") << "the script ran on past the failed find";
  EXPECT_TRUE(s.errors.empty());
  // The log line names the second argument, 'key', and carries the exception's text.
  EXPECT_TRUE(log.Has("Script AchouItemInventario('key') failed: no slot slot"));
}

// ---- variables, items and levels ----------------------------------------------------------------

TEST(SceneScripts_Variables, IntegersStringsAndTheHand) {
  ScriptScene s;
  // Reading a missing integer creates it with the value -1.
  EXPECT_EQ(s.Eval("PegaInteger('coins')"), "-1");
  EXPECT_EQ(s.engine->getInteger("coins", 0)->GetValue(), -1);  // created
  // A default applies only when the variable is created: "coins" already exists at -1, while the
  // new "half" takes 2.5 as 2.
  EXPECT_EQ(s.Eval("PegaInteger('coins', 5)"), "-1");
  EXPECT_EQ(s.Eval("PegaInteger('half', 2.5)"), "2");
  ASSERT_TRUE(s.Run("SetaInteger('coins', 12)"));
  EXPECT_EQ(s.Eval("PegaInteger('coins')"), "12");
  // A missing string reads as the empty text.
  EXPECT_EQ(s.Eval("PegaString('name')"), "");
  ASSERT_TRUE(s.Run("SetaString('name', 'Ana')"));
  EXPECT_EQ(s.engine->getString("name")->GetValue(), "Ana");
  ASSERT_TRUE(s.Run("ActivateHO('ho', 2) ActivateHO('one', 1)"));
  EXPECT_EQ(s.engine->getInteger("ho", 0)->GetValue(), 3);
  EXPECT_EQ(s.engine->getInteger("one", 0)->GetValue(), 1);

  s.engine->SetItemInventarioNaMao("key");
  EXPECT_EQ(s.Eval("ItemNaMao()"), "key");
  // UsaItem empties the hand.
  ASSERT_TRUE(s.Run("UsaItem()"));
  EXPECT_EQ(s.Eval("ItemNaMao()"), "");

  ASSERT_TRUE(s.Run("SaveGlobal()"));
  s.engine->getInteger("coins", 0)->SetValue(1);
  // LoadGlobal brings back the 12 that SaveGlobal stored, overwriting the 1 set in between.
  ASSERT_TRUE(s.Run("LoadGlobal()"));
  EXPECT_EQ(s.engine->getInteger("coins", 0)->GetValue(), 12);
}

TEST(SceneScripts_Levels, ALevelRequestStaysInsideTheLevelsFolder) {
  ScriptScene s;
  s.engine->GetProject()->SetDiretorioBase(s.dir.file("data/"));
  ASSERT_TRUE(s.Run("LoadLevel('cellar')"));
  // The request becomes the base folder plus "levels\", the name and ".phxgui".
  EXPECT_EQ(s.engine->GetLevelToLoad(), s.dir.file("data/") + "levels\\cellar.phxgui");
  s.engine->SetLevelToLoad("");
  // Clears the request and lets time pass, since a new level request is taken only some time after
  // the last one.
  s.engine->Update(1);
  for (const char* call :
       {"LoadLevel('../../etc/x')", "LoadLevel('/tmp/x')", "LoadLevel('a\\\\..\\\\..\\\\x')"}) {
    s.errors.clear();
    EXPECT_FALSE(s.Run(call)) << call;
    ASSERT_EQ(s.errors.size(), 1u);
    // Each one raises a Lua error and leaves no level queued.
    EXPECT_NE(s.errors[0].find("leaves the data folder"), std::string::npos) << s.errors[0];
    EXPECT_EQ(s.engine->GetLevelToLoad(), "");
  }
}

// ---- utilities --------------------------------------------------------------------------------

TEST(SceneScripts_Utilities, NumbersTextAndFlags) {
  ScriptScene s;
  struct Case {
    const char* expression;
    const char* value;
  };
  // arredonda rounds halves to the even neighbour (2.5 to 2, 3.5 to 4, -1.5 to -2); pos gives the
  // 1-based place of the first match, and 0 when there is no match or the pattern is empty.
  const Case cases[] = {
      {"LuaRandom(5, 5)", "5"},
      {"arredonda(2.5)", "2"},
      {"arredonda(3.5)", "4"},
      {"arredonda(-1.5)", "-2"},
      {"pos('lo', 'hello')", "4"},
      {"pos('z', 'hello')", "0"},
      {"pos('', 'hello')", "0"},
      {"Mensagem()", "nil"},
      {"NerithCompletouCapitulo()", "nil"},
      {"MouseX() == MouseX() + 0", "true"},
      {"MouseY() == MouseY() + 0", "true"},
      {"MouseClick()", "false"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Eval(c.expression), c.value) << c.expression;
  std::set<std::string> seen, reversed;
  // Across 60 draws only 1 and 2 appear, so the upper bound is never returned.
  for (int i = 0; i < 60; ++i) {
    seen.insert(s.Eval("LuaRandom(1, 3)"));
    reversed.insert(s.Eval("LuaRandom(3, 1)"));  // swapped, not a negative range
  }
  EXPECT_EQ(seen, (std::set<std::string>{"1", "2"}));
  EXPECT_EQ(reversed, (std::set<std::string>{"1", "2"}));
  // 'S' turns update locking on; 'n' turns it off.
  ASSERT_TRUE(s.Run("TravaUpdate('S')"));
  EXPECT_TRUE(TravaUpdates);
  ASSERT_TRUE(s.Run("TravaUpdate('n')"));
  EXPECT_FALSE(TravaUpdates);
}

TEST(SceneScripts_Utilities, CollideNeedsTheBoxesToOverlapNotTouch) {
  ScriptScene s;
  phxImage::TPHXImageList images;
  s.engine->SetImages(&images);
  phxImage::TPHXImage* square = images.Add("square");
  square->SetWidth(20);
  square->SetHeight(20);
  auto* a = s.Add<TPHXImagem>("a");
  a->GetImage().SetImage(square);
  auto* b = s.Add<TPHXImagem>("b");
  b->SetWidth(100);
  // a's box is 20 x 20 at its place; b's strip runs from 10 to 90 pixels past its place, 40 high.
  struct Case {
    float bx, by;
    const char* hit;
  };
  const Case cases[] = {
      {10, 0, "false"}, {9, 0, "true"}, {0, 20, "false"}, {0, 19, "true"}, {-90, 0, "false"}};
  for (const Case& c : cases) {
    a->TempLeft = 0;
    a->TempTop = 0;
    b->TempLeft = c.bx;
    b->TempTop = c.by;
    EXPECT_EQ(s.Eval("Collide('a', 'b')"), c.hit) << c.bx << "," << c.by;
  }
  // A missing control never collides.
  EXPECT_EQ(s.Eval("Collide('a', 'nobody')"), "false");
}

// ---- a project's button ------------------------------------------------------------------------

TEST(SceneScripts_Project, AButtonsHandlerShowsAWindowPlaysASoundAndAParticle) {
  ScriptScene s;
  // Registers the control classes so that loading the saved project can rebuild the button, window
  // and particle layer.
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  phxParticle::TPHXParticleEffect effect;
  tools::BuildSampleEffect("sparks", effect);
  effect.SaveToFile(s.dir.write("data/particles/sparks.phxpar", ""));
  s.music.LoadSfx("click", s.Data("musicsfx/sfx/click.ogg"));
  const std::string file = s.dir.file("data/gui/menu.phxgui");
  {
    // A second engine builds the menu and saves it; the scope ends it before the fixture engine
    // loads the file.
    TPHXGuiEngineEX writer(nullptr, nullptr, false);
    auto* button = NewControl<phxGuiControls::TPHXButton>(&writer, writer.GetRoot());
    button->SetName("play");
    button->SetPosition({100, 100});
    button->SetSize({80, 30});
    button->SetOnMousePressed("OnPlay");
    auto* window = NewControl<phxGuiControls::TPHXWindow>(&writer, writer.GetRoot());
    window->SetName("options");
    window->SetSize({200, 100});
    window->SetVisible(false);
    auto* burst = NewControl<TPHXLayerParticle>(&writer, writer.GetRoot());
    burst->SetName("burst");
    burst->SetParticleName("sparks");
    burst->SetVisible(false);
    writer.GetProject()->SetScript(
        "function OnPlay(sender) ShowWindow('options', 0.3) PlaySfx('click') PlayParticle('burst') end");
    // Creates the file's path in the fixture folder before the project is saved into it.
    s.dir.write("data/gui/menu.phxgui", "");
    writer.GetProject()->SaveToFile(file, false);
  }
  s.engine->GetProject()->LoadFromFile(file, true, false);
  s.engine->Init(true);
  // Init built a new script state, so the hook is installed again.
  s.engine->GetScript()->SetOnError(
      [&s](phxScripting::TPHXScript&, const std::string& Error) { s.errors.push_back(Error); });
  auto* window = s.engine->GetRoot()->ComponentByName("options");
  auto* burst = dynamic_cast<TPHXLayerParticle*>(s.engine->GetRoot()->ComponentByName("burst"));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(burst, nullptr);
  const int plays = s.sound.Count("play");

  // The press is at (120, 110), inside the button's box from (100, 100) to (180, 130); a move
  // first puts the mouse over it.
  phxEvents::TPHXEvent move{};
  move.Event = phxEvents::PHX_MOUSE_MOVED;
  move.Mouse = {120, 110, 0};
  s.engine->SetMousePos({120, 110});
  s.engine->HandleEvent(move);
  phxEvents::TPHXEvent press = move;
  press.Event = phxEvents::PHX_MOUSE_PRESSED;
  s.engine->HandleEvent(press);
  phxEvents::TPHXEvent release = move;
  release.Event = phxEvents::PHX_MOUSE_RELEASED;
  s.engine->HandleEvent(release);
  EXPECT_TRUE(s.errors.empty()) << (s.errors.empty() ? "" : s.errors[0]);

  EXPECT_EQ(s.sound.Count("play"), plays + 1);  // the click (the slide sound is not loaded)
  // Half a second is past the 0.3 s show, so the window is visible by now.
  s.engine->Update(0.5f);
  EXPECT_TRUE(window->GetVisible());
  EXPECT_TRUE(burst->GetVisible());
  EXPECT_NE(burst->GetParticle(), nullptr);
}
