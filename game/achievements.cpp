#include "game/achievements.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "game/Game.h"
#include "game/GameLog.h"
#include "game/GameObjects.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "game/Tutorials.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_translations.h"

namespace achievements {

using phxGuiEngine::TPHXControl;

namespace {

const TAchievementInfo Infos[] = {
    {"acPowerofElements", "power_of_elements", "achievement1title"},
    {"acPowerofForest", "power_of_forest", "achievement2title"},
    {"acPowerofOcean", "power_of_ocean", "achievement3title"},
    // The pop-up name of Power of Mind repeats Path to the Castle's; it is never shown.
    {"acPathtotheCastle", "power_of_mind", "achievement4title"},
    {"acPathtotheCastle", "path_to_castle", "achievement5title"},
    {"acPowerofFire", "power_of_fire", "achievement6title"},
    {"acPowerofMountains", "power_of_mountains", "achievement7title"},
    {"acBookofQuorin", "book_of_quorin", "achievement8title"},
    {"acMardukCrystal", "marduk_crystal", "achievement9title"},
};

// How long the form takes to slide in or out, and stays.
constexpr float Slide = 2, Stay = 2;
// Power of Mind needs more than this many levels in a row won without a power.
constexpr int32_t LevelsSemPoder = 9;
constexpr int32_t LevelCastelo = 54;
constexpr int32_t UltimoLevel = 110;

// Whether a picture of the tree draws the image.
bool DesenhaImagem(const TPHXControl* AControl, const phxImage::TPHXImage* AImage) {
  if (AControl == nullptr) return false;
  if (auto* figura = dynamic_cast<const phxGuiControls::TPHXPicture*>(AControl))
    if (const_cast<phxGuiControls::TPHXPicture*>(figura)->GetImage().GetphxImage() == AImage) return true;
  if (auto* container = dynamic_cast<const phxGuiEngine::TPHXContainer*>(AControl))
    for (const TPHXControl* filho : container->GetControls()->GetList())
      if (DesenhaImagem(filho, AImage)) return true;
  return false;
}

}  // namespace

const TAchievementInfo& Info(TAchievementKind AKind) { return Infos[AKind <= akMardukCrystal ? AKind : 0]; }

void Premia(Player::TPlayer& AOwner, TAchievementKind AKind) {
  Player::TAchievementsSave& flags = *AOwner.GetAchievementsSave();
  if (flags.Flags[AKind]) return;
  const bool atual = Game_Main::Game != nullptr && Game_Main::Game->GetPlayer() == &AOwner;
  try {
    if (atual) {
      Game_Main::Game->PlaySfx("achievement");
      const TAchievementInfo& info = Info(AKind);
      if (Game_Main::FAchievements != nullptr)
        Game_Main::FAchievements->Add(info.PopUpName, AchievementsImage, Tutorials::Traduz(info.TitleTag),
                                      info.Pattern);
    }
    flags.Flags[AKind] = true;
    if (atual) Game_Main::Game->Save();
  } catch (const std::exception& error) {
    // An award never interrupts the play that earned it.
    GameLog::Add(std::string("Achievement award failed: ") + error.what());
  }
}

void PremiaLevelCompletado(Player::TPlayer& APlayer, bool AUsouElemental) {
  Player::TPlayerStatistics& estatisticas = *APlayer.GetStatistics();
  if (AUsouElemental) {
    estatisticas.SetLevelsWithOutElementalPower(0);
  } else {
    estatisticas.SetLevelsWithOutElementalPower(estatisticas.GetLevelsWithOutElementalPower() + 1);
    if (estatisticas.GetLevelsWithOutElementalPower() > LevelsSemPoder) Premia(APlayer, akPowerofMind);
  }
  if (APlayer.GetActiveLevel() > LevelCastelo) Premia(APlayer, akPathtotheCastle);
  if (APlayer.GetActiveLevel() <= UltimoLevel) return;
  if (APlayer.GetTipoJogo() == Player::tjRelaxed) Premia(APlayer, akBookofQuorin);
  if (APlayer.GetTipoJogo() == Player::tjTimed) Premia(APlayer, akMardukCrystal);
}

// ---- the pop-ups ------------------------------------------------------------------------------

TAchievements::TAchievements(phxImage::TPHXImageList* AImages,
                             phxHiddenObject::TPHXGuiTranslations* ATranslations,
                             const std::string& ADataFolder, phxFont::TPHXFontList* AFonts)
    : FImages(AImages), FDataFolder(ADataFolder) {
  FGuiEngine = std::make_unique<phxHiddenObject::TPHXGuiEngineEX>(nullptr, nullptr, true);
  FGuiEngine->SetImages(AImages);
  FGuiEngine->SetFonts(AFonts);
  FGuiEngine->GetProject()->LoadFromFile(FDataFolder + "gui" + "\\" + "formachievement.phxgui", true, false);
  if (ATranslations != nullptr) ATranslations->TranslateEngine(FGuiEngine->GetRoot());
  formAC = FGuiEngine->GetRoot()->ComponentByName("formAC");
  // The form rests where its project places it: the project knows its size and what it must leave
  // uncovered.
  if (formAC != nullptr) FLugar = {formAC->GetLeft(), formAC->GetTop()};
}

TAchievements::~TAchievements() {
  // The engine that goes with the pop-ups was the last one made; it must not outlive its name.
  if (phxHiddenObject::GlobalGuiEngineEX == FGuiEngine.get()) phxHiddenObject::GlobalGuiEngineEX = nullptr;
}

void TAchievements::CarregaImagem(const std::string& AImage) {
  if (FImages == nullptr || AImage.empty() || FImages->Find(AImage) != nullptr) return;
  const std::string arquivo = FDataFolder + "images" + "\\" + AImage + ".png";
  if (!zgl::file_Exists(arquivo)) return;
  FImages->LoadImage(arquivo, AImage);
  FCarregadas.push_back(AImage);
}

void TAchievements::Add(const std::string& AName, const std::string& AImage, const std::string& ATexto,
                        const std::string& APattern) {
  auto entrada = std::make_unique<TAchievement>();
  entrada->SetName(AName);
  entrada->SetImage(AImage);
  entrada->SetTexto(ATexto);
  entrada->SetPattern(APattern);
  CarregaImagem(AImage);
  FList.push_back(std::move(entrada));
  if (FList.size() == 1) Mostra(*FList.front());
}

void TAchievements::Mostra(const TAchievement& AEntry) {
  if (formAC == nullptr) return;
  // An image that left the list with the pop-up before comes back for this one.
  CarregaImagem(AEntry.GetImage());
  formAC->SetVisible(true);
  formAC->GetAnimation().AnimatePosition({FLugar.X, -formAC->GetHeight()}, FLugar, 0, Slide, false);
  if (auto* titulo =
          dynamic_cast<phxGuiControls::TPHXLabel*>(FGuiEngine->GetRoot()->ComponentByName("lbacname")))
    titulo->SetCaption(phxClasses::Utf8ToUtf16(AEntry.GetTexto()));
  if (auto* figura =
          dynamic_cast<phxGuiControls::TPHXPicture*>(FGuiEngine->GetRoot()->ComponentByName("acPattern"))) {
    figura->GetImage().SetImageName(AEntry.GetImage());
    figura->GetImage().SetPatternName(AEntry.GetPattern().empty() ? AEntry.GetImage() : AEntry.GetPattern());
  }
  formAC->SetAlpha(1);
}

void TAchievements::Termina() {
  const std::string imagem = FList.front()->GetImage();
  FList.erase(FList.begin());
  if (auto* figura =
          dynamic_cast<phxGuiControls::TPHXPicture*>(FGuiEngine->GetRoot()->ComponentByName("acPattern")))
    figura->GetImage().SetImage(nullptr);
  const auto propria = std::find(FCarregadas.begin(), FCarregadas.end(), imagem);
  const bool aindaNaFila = std::any_of(FList.begin(), FList.end(),
                                       [&](const auto& entrada) { return entrada->GetImage() == imagem; });
  if (propria == FCarregadas.end() || aindaNaFila || FImages == nullptr) return;
  phxImage::TPHXImage* figura = FImages->Find(imagem);
  // A picture that still shows it (one the current screen bound while it was listed) keeps it.
  if (figura == nullptr || DesenhaImagem(FGuiEngine->GetRoot(), figura) ||
      (Game_Main::GuiEngineEX != nullptr && DesenhaImagem(Game_Main::GuiEngineEX->GetRoot(), figura)))
    return;
  FCarregadas.erase(propria);
  FImages->Remove(figura);
}

void TAchievements::Update(float AFrameTime) {
  if (!FList.empty() && formAC != nullptr && !formAC->GetAnimation().GetActive()) {
    if (formAC->GetVisible()) {
      formAC->GetAnimation().AnimatePosition(FLugar, {FLugar.X, -formAC->GetHeight()}, Stay, Slide, false);
      formAC->GetAnimation().AnimateAlpha(1, 0, Stay + Slide, 0, true);
    } else {
      Termina();
      if (!FList.empty()) Mostra(*FList.front());
    }
  }
  FGuiEngine->Update(AFrameTime);
}

void TAchievements::Render() { FGuiEngine->Render(); }

}  // namespace achievements

namespace GameScreens {

void CreateAchievements(Game_Main::TGame& Game) {
  const std::string form = Game_Main::DataFolder + "gui" + "\\" + "formachievement.phxgui";
  // A start without the form goes no further: the check of every window's project that follows
  // names the file as it ends the start, so nothing is told here.
  if (!zgl::file_Exists(form)) return;
  Game_Main::GameObjects().Achievements.Make(Game.GetImages(), Game.GetTranslations(), Game_Main::DataFolder,
                                             Game.GetFonts());
}

void UpdateAchievements(float FrameTime) {
  if (Game_Main::FAchievements != nullptr) Game_Main::FAchievements->Update(FrameTime);
}

void RenderAchievements() {
  if (Game_Main::FAchievements != nullptr) Game_Main::FAchievements->Render();
}

}  // namespace GameScreens
