/*
 * Exercises the hidden-object game root and its extended GUI engine through a SceneFixture that
 * supplies a temporary directory, an engine and a root bound to it. The tests check how paths are
 * built from the data folder and the player name, and how images are looked up, with a file beside
 * the GUI project preferred over the data folder. They cover the global save and the per-scene
 * saves under saves/, and level changes, which save the old scene before loading the next. They
 * also check failed loads, which must throw, leave the loading flag off and keep the values
 * already in memory.
 */
#include "scene/phxHiddenObject_game.h"

#include <gtest/gtest.h>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "platform/png_writer.h"
#include "scene/phxHiddenObject_container.h"
#include "tests/scene/scene_fixture.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;

TEST(PhxGameRoot_Paths, DataParentSaveAndPlayerFiles) {
  SceneFixture f;
  EXPECT_EQ(f.root->GetDataPath(), f.dir.file("data/"));
  EXPECT_EQ(f.root->GetParentPath(), f.dir.path());
  EXPECT_EQ(f.root->GetPlayerName(), "EditorLevelPlayer");
  // Save and global file names follow the player name, so renaming the player to ana moves both
  // files; the global file adds _data.global to the name.
  f.root->SetPlayerName("ana");
  EXPECT_EQ(f.root->getPlayerFileName(), f.dir.file("saves/ana"));
  EXPECT_EQ(f.root->getGlobalFileName(), f.dir.file("saves/ana_data.global"));

  testing_support::ScopedEnv home("XDG_DATA_HOME", f.dir.file("xdg").c_str());
  // The save-game path is XDG_DATA_HOME plus the game name and a trailing slash, so Quorin's
  // folder becomes xdg/Quorin/.
  TPHXHiddenObjectGame named("Quorin", f.dir.file("data"), f.engine.get());
  EXPECT_EQ(named.GetSaveGamePath(), f.dir.file("xdg/Quorin/"));

  // With a null engine the game builds its own, and that engine's GetHOGame returns this game.
  TPHXHiddenObjectGame alone("", f.dir.file("data"), nullptr);  // makes its own engine
  ASSERT_NE(alone.GetEngine(), nullptr);
  EXPECT_EQ(alone.GetEngine()->GetHOGame(), &alone);
}

TEST(PhxGameRoot_Resources, ImageBesideTheGuiFileWinsOverTheDataFolder) {
  SceneFixture f;
  phxImage::TPHXImageList images;
  f.engine->SetImages(&images);
  const uint8_t pixel[4] = {1, 2, 3, 255};
  f.dir.write("gui/key.png", platform::EncodePngRgba(1, 1, pixel, 4));
  // This data-folder file is not a valid image, yet the load below succeeds, so the file read is
  // the one beside scene.phxgui.
  f.dir.write("data/images/key.phximg", "not read");
  f.engine->GetProject()->SetFileName(f.dir.file("gui/scene.phxgui"));
  // The name matches regardless of case: asking for Key loads gui/key.png and the image is then
  // found as key.
  EXPECT_TRUE(f.root->CarregaImagem("Key"));
  phxImage::TPHXImage* key = images.Find("key");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(f.root->CarregaImagem("key"));
  // Loading key a second time adds no entry, so the list still holds one image.
  EXPECT_EQ(images.GetCount(), 1);
  f.dir.write("data/images/lock.phximg", "not an image");
  // With nothing beside the GUI file, lock falls back to data/images, and an unreadable file there
  // throws instead of returning false.
  EXPECT_THROW(f.root->CarregaImagem("lock"), std::exception);  // as "key" would have
  // A name found in neither place makes the image, font and animation loaders return false.
  EXPECT_FALSE(f.root->CarregaImagem("nothing"));
  EXPECT_FALSE(f.root->CarregaFont("nofont"));
  EXPECT_FALSE(f.root->CarregaAnimacao("noanim"));
}

TEST(PhxGameRoot_Resources, ExtendedEngineLoadsOnDemandThroughItsRoot) {
  SceneFixture f;
  phxImage::TPHXImageList images;
  f.engine->SetImages(&images);
  const uint8_t pixel[4] = {1, 2, 3, 255};
  f.dir.write("gui/key.png", platform::EncodePngRgba(1, 1, pixel, 4));
  f.engine->GetProject()->SetFileName(f.dir.file("gui/scene.phxgui"));
  // SceneAs casts the engine to the loader interface; its loads go through the game root set on
  // the engine.
  IPHXSceneResourceLoader* loader = phxGuiEngine::SceneAs<IPHXSceneResourceLoader>(f.engine.get());
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->CarregaImagem("key"));
  EXPECT_NE(images.Find("key"), nullptr);
  EXPECT_FALSE(loader->CarregaAnimacao("noanim"));

  f.engine->SetHOGame(nullptr);  // without a root nothing loads
  // Without a root even key, which the image list already holds, reports false.
  EXPECT_FALSE(loader->CarregaImagem("key"));
  EXPECT_FALSE(loader->CarregaAnimacao("noanim"));
}

TEST(PhxGameRoot_Saves, GlobalSaveRoundTripThroughTheEngine) {
  SceneFixture f;
  // getInteger with a default creates a missing variable, so gold starts at 12.
  f.engine->getInteger("gold", 12);
  f.engine->setStringinlist("doors", "red", "open");
  f.engine->GetItemsInventario() = {"img|key"};
  f.engine->SalvaGlobal();
  // Clearing the globals after saving means the checks below can only pass on values read back
  // from the file.
  f.engine->ClearGlobals();
  f.engine->CarregaGlobal();
  // Integer names match regardless of case: gold was saved, GOLD is read.
  EXPECT_EQ(f.engine->getInteger("GOLD", 0)->FValue, 12);
  EXPECT_EQ(f.engine->getStringinlist("doors", "red", "")->FValue, "open");
  // Inventory entries carry an img| prefix, and TemItemInventario matches the name after it.
  EXPECT_TRUE(f.engine->TemItemInventario("key"));
}

TEST(PhxGameRoot_Saves, SceneSaveIsRestoredByTheContainersLevelName) {
  SceneFixture f;
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  container->SetLevelName("cellar");
  container->SetName("scene");
  NewControl<phxGuiControls::TPHXWindow>(f.engine.get(), container)->SetName("marker");
  f.engine->SetLevelAtual(f.dir.file("data/cellar.phxgui"));
  f.engine->GetItemInventarioNaMao();
  // After SalvaCena the held item is back in the inventory, the scene-save flag is set, and both
  // the scene and global files exist.
  f.engine->SetItemInventarioNaMao("img|coin");
  f.engine->SalvaCena();
  EXPECT_TRUE(f.engine->GetCarregaSaveGame());
  EXPECT_EQ(f.engine->GetItemsInventario(), std::vector<std::string>{"img|coin"});
  EXPECT_FALSE(f.dir.read("saves/EditorLevelPlayer_cellar.sav").empty());
  EXPECT_FALSE(f.dir.read("saves/EditorLevelPlayer_data.global").empty());

  // Renaming the marker after saving lets the reload show that CarregaCena rebuilds the controls
  // from the scene save and clears the flag.
  f.engine->GetRoot()->ComponentByName("marker")->SetName("renamed");
  f.engine->ClearGlobals();
  f.engine->CarregaCena();
  EXPECT_FALSE(f.engine->GetCarregaSaveGame());
  EXPECT_NE(f.engine->GetRoot()->ComponentByName("marker"), nullptr);
  // The inventory returns even though the globals were cleared, so CarregaCena also reads the
  // global file.
  EXPECT_EQ(f.engine->GetItemsInventario(), std::vector<std::string>{"img|coin"});
}

TEST(PhxGameRoot_Init, WritesTheTestTagsWhenTheTranslationFileIsMissing) {
  SceneFixture f;
  f.root->SetTranslationFileName("en.lng");
  // With en.lng absent from the data folder, Init writes a file of test tags and loads it, so tag2
  // translates.
  f.root->Init();
  EXPECT_FALSE(f.dir.read("data/en.lng").empty());
  EXPECT_EQ(f.root->GetTranslations()->TranslateTag("tag2"), "Mensagem de Teste 2");
  TPHXGuiTranslations shared;
  // An outside translation table replaces the root's own, and GetTranslations then returns it.
  f.root->SetTranslations(&shared);
  EXPECT_EQ(f.root->GetTranslations(), &shared);
}

TEST(PhxGameRoot_Saves, LevelChangeSavesTheOldSceneAndLoadsTheNewOne) {
  SceneFixture f;
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  // The next scene's GUI file, written by a second engine.
  {
    // A separate engine writes attic.phxgui, giving LoadLevel a real next scene with a container
    // named attic.
    TPHXGuiEngineEX writer(nullptr, nullptr, false);
    auto* next = NewControl<TPHXGameContainer>(&writer, writer.GetRoot());
    next->SetName("attic");
    next->SetLevelName("attic");
    writer.GetProject()->SaveToFile(f.dir.file("data/attic.phxgui"), false);
  }
  auto* current = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  current->SetLevelName("cellar");
  f.engine->SetLevelAtual(f.dir.file("data/cellar.phxgui"));
  // The value keys exists only in memory until LoadLevel saves it.
  f.engine->getInteger("keys", 2);
  // LoadLevel saves cellar's scene, makes attic the current level, builds its controls and reads
  // the global save back; afterwards loading is off and no scene save is pending.
  f.engine->LoadLevel(f.dir.file("data/attic.phxgui"));
  EXPECT_FALSE(f.dir.read("saves/EditorLevelPlayer_cellar.sav").empty());
  EXPECT_EQ(f.engine->GetLevelAtual(), f.dir.file("data/attic.phxgui"));
  EXPECT_FALSE(f.engine->GetLoading());
  EXPECT_FALSE(f.engine->GetCarregaSaveGame());
  ASSERT_NE(f.engine->GetRoot()->ComponentByName("attic"), nullptr);
  EXPECT_EQ(f.engine->getInteger("keys", 0)->FValue, 2);  // the global save came back
}

TEST(PhxGameRoot_Saves, AFailedLevelChangeDoesNotLeaveTheSceneLoading) {
  SceneFixture f;
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  // A missing level file throws, and the loading flag is still reset.
  EXPECT_THROW(f.engine->LoadLevel(f.dir.file("data/missing.phxgui")), std::exception);
  EXPECT_FALSE(f.engine->GetLoading());

  // The next scene exists, but its scene save is damaged.
  {
    TPHXGuiEngineEX writer(nullptr, nullptr, false);
    auto* next = NewControl<TPHXGameContainer>(&writer, writer.GetRoot());
    next->SetLevelName("attic");
    writer.GetProject()->SaveToFile(f.dir.file("data/attic.phxgui"), false);
  }
  f.dir.write("saves/EditorLevelPlayer_attic.sav", "PHXGUI");
  // With the flag set, LoadLevel reads the damaged attic save and throws; the loading flag must
  // still end false.
  f.engine->SetCarregaSaveGame(true);
  EXPECT_THROW(f.engine->LoadLevel(f.dir.file("data/attic.phxgui")), std::exception);
  EXPECT_FALSE(f.engine->GetLoading());
}

TEST(PhxGameRoot_Saves, ASceneSaveIsNamedAfterTheLevelWhateverItsSeparators) {
  SceneFixture f;
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  container->SetLevelName("cellar");
  // Backslashes and slashes mixed in the level path both count as separators, so the save is still
  // named cellar.
  f.engine->SetLevelAtual(f.dir.file("data") + "\\gui/levels\\cellar.phxgui");
  f.engine->SalvaCena();
  EXPECT_FALSE(f.dir.read("saves/EditorLevelPlayer_cellar.sav").empty());
  // The save is named after the level file, vault, even though the container still says cellar.
  f.engine->SetLevelAtual(f.dir.file("data/gui\\vault.phxgui"));
  f.engine->SalvaCena();
  EXPECT_FALSE(f.dir.read("saves/EditorLevelPlayer_vault.sav").empty());
}

TEST(PhxGameRoot_Saves, ADamagedGlobalSaveLosesNoProgress) {
  SceneFixture f;
  f.engine->getInteger("gold", 12);
  f.engine->GetItemsInventario() = {"img|key"};
  f.engine->SalvaGlobal();
  const std::string whole = f.dir.read("saves/EditorLevelPlayer_data.global");
  // Cutting the last three bytes makes the global file unreadable; the failed load keeps gold and
  // the inventory, so the state is replaced only after a whole read.
  f.dir.write("saves/EditorLevelPlayer_data.global", whole.substr(0, whole.size() - 3));
  EXPECT_THROW(f.engine->CarregaGlobal(), std::exception);
  EXPECT_EQ(f.engine->getInteger("gold", 0)->FValue, 12);
  EXPECT_EQ(f.engine->GetItemsInventario(), std::vector<std::string>{"img|key"});

  f.dir.write("saves/EditorLevelPlayer_data.global", whole);
  f.engine->getInteger("silver", 1);
  // silver exists only in memory, so after a good load the integer list holds just gold.
  f.engine->CarregaGlobal();  // a whole file replaces everything
  EXPECT_EQ(f.engine->GetVariaveisInteger().size(), 1u);
}
