/*
 * Scene layers that move the player between levels or hand out items: a pulsing go-to arrow, a
 * navigation arrow that fades in under the mouse and shows the level's name near the cursor, a
 * hidden-object arrow shown only while a level's integer variable opens the way, an item layer and
 * a hint-bar layer. Each class's stream record is the TPHXLayer block followed by its own fields,
 * read and written in the same order. Both arrows change level through GoToLevel, which only asks
 * the engine for a scene file to load.
 */
#include "scene/phxHiddenObject_navigation.h"

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_fx.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_paths.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "scene/phxHiddenObject_stream.h"
#include "scene/phxHiddenObject_translations.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::SameTextAscii;
using phxClasses::WriteString;
using phxClasses::WriteWideString;

namespace {

// The scene-name control fades in to this alpha under a hovered arrow and out from it.
constexpr float kSceneNameAlpha = 0.7f;
constexpr float kSceneNameFadeTime = 0.5f;
// Gap in pixels between the scene name's bottom edge and the mouse.
constexpr float kSceneNameLift = 35;
constexpr float kItemFadeTime = 0.6f;
// The navigation arrow's hover fade takes its class's exact name, so that any other class,
// its own hidden-object variant included, fades the scene name out.
constexpr const char* kNavigationClass = "TPHXLayerNavigation";
// Values of a hidden-object arrow's variable that open the way.
bool OpensTheWay(int32_t Value) { return Value == 1 || Value == 3; }

// The pulse of a go-to arrow: alphas on a 0..255 scale with each key's time.
std::unique_ptr<phxPath::TPathObject> GotoPulse() {
  auto path = std::make_unique<phxPath::TPathObject>(true, phxPath::ipLinear);
  const TVector3f zero{0, 0, 0};
  const struct {
    float Alpha, Time;
  } keys[] = {{0, 1.0f}, {0, 1.0f}, {100, 0.6f}, {50, 0.6f}, {100, 0.6f}, {50, 0.6f}, {100, 0.6f}, {0, 1.0f}};
  // Two zero vectors and a white colour whose alpha is the key's value; Update divides that alpha
  // by 255.
  for (const auto& key : keys) path->AddKey(key.Time, zero, zero, TColor4f{1, 1, 1, key.Alpha});
  path->Reset();
  return path;
}

// One-byte characters as the format always had them; a name the code page cannot hold keeps its
// characters in the two-byte form.
void WriteLevelName(TStream& Stream, const std::string& Name) {
  // The text survives the trip to the code page and back only when the code page holds every
  // character, so any lost character sends the name to the two-byte form.
  if (phxClasses::AnsiToUtf8(phxClasses::Utf8ToAnsi(Name)) == Name)
    WriteString(Stream, Name);
  else
    WriteWideString(Stream, Name);
}

void FadeAlpha(TPHXControl& Control, float From, float To, float Time) {
  Control.GetAnimation().AnimateAlpha(From, To, 0, Time, true);
}

}  // namespace

void GoToLevel(TPHXGuiEngine* AEngine, const std::string& ALevelName) {
  // Does nothing for an engine that is not the extended one or for a name AcceptFolderName
  // rejects; otherwise the scene file is built from the engine's parent directory and the name.
  TPHXGuiEngineEX* engine = EngineEX(AEngine);
  if (!engine || !AcceptFolderName(ALevelName)) return;
  engine->SetLevelToLoad(LevelSceneFile(engine->GetParentDirectory(), ALevelName));
}

// ---- go-to arrow ------------------------------------------------------------------------------

TPHXLayerGoto::TPHXLayerGoto(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayer(AEngine, AParent), FPath(GotoPulse()) {}

void TPHXLayerGoto::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  SetLevelName(ReadString(Stream));
  FAngle = Stream.ReadValue<int32_t>();
}

void TPHXLayerGoto::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  // Always the two-byte form, unlike the navigation arrow; ReadString reads both forms back.
  WriteWideString(Stream, FLevelName);
  Stream.WriteValue<int32_t>(FAngle);
}

void TPHXLayerGoto::Update(float FrameTime) {
  TPHXLayer::Update(FrameTime);
  FPath->doMove(FrameTime);
  // A key alpha of 100 gives 100 / 255 ≈ 0.39 here, drawn again as RoundToInt(0.39 × 255) = 100.
  FRenderAlpha = FPath->Status().GetColor().Alpha / 255;
  // While visible, the fade-in gains 255 per second and stops at 255, so it takes one second
  // whatever the frame rate.
  if (GetVisible() && FAlphaAparece < 255) FAlphaAparece = std::min(255.0f, FAlphaAparece + FrameTime * 255);
}

void TPHXLayerGoto::DrawLayer() {
  if (!FEnabled || !GetVisible() || !FFocusable) return;
  zgl::fx2d_SetRotatingPivot(static_cast<float>(GetPivot().GetX()), static_cast<float>(GetPivot().GetY()));
  // An active blinker allows drawing only during its visible half.
  if (FAutoBlink->GetActive() && !(FAutoBlink->GetVisible() && GetVisible())) return;
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  const int32_t pattern = DrawnPattern();
  if (!image || pattern < 0) return;
  const TRectf client = GetClientRect();
  const float angle = static_cast<float>(FAngle) + FRotation;
  const uint32_t color = FColor->GetColorRGB();
  const phxImage::TDrawEffect steady = FAdditiveBlending ? phxImage::dfADD : phxImage::dfNormal;
  // The steady picture at the fade-in alpha, additive when the layer asks for it.
  image->Draw(client.Left, client.Top, pattern, FScale, angle, platform::RoundToInt(FAlphaAparece), color,
              true, steady, zgl::FX_BLEND | zgl::FX2D_RPIVOT, FScaleX, FScaleY);
  // The pulse is drawn again on top, always additive, so its keys brighten the arrow rather than
  // hide it.
  image->Draw(client.Left, client.Top, pattern, FScale, angle, platform::RoundToInt(FRenderAlpha * 255),
              color, true, phxImage::dfADD, zgl::FX_BLEND | zgl::FX2D_RPIVOT, FScaleX, FScaleY);
}

void TPHXLayerGoto::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayer::mousePressed(Event);
  // The base press handling runs first; the level change needs an enabled, visible, focusable
  // arrow that names a level.
  if (FEnabled && GetVisible() && FFocusable && !FLevelName.empty()) GoToLevel(FEngine, FLevelName);
}

// ---- navigation arrow -------------------------------------------------------------------------

TPHXLayerNavigation::TPHXLayerNavigation(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayer(AEngine, AParent) {
  FAdditiveBlending = true;
  GetImage().SetImageName("hud");
  GetImage().SetPatternName("navigation");
  // Half alpha is the default; once loaded, the stored alpha becomes the hover fade's ceiling.
  SetAlpha(0.5f);
}

void TPHXLayerNavigation::SetLevelName(const std::string& Value) {
  FLevelName = Value;
  // A level name no control name may carry (a folder, a dot, a letter outside ASCII) leaves the
  // arrow's name as it was, so that a scene naming such a level still reads.
  if (CheckControlName("goto" + Value)) SetName("goto" + Value);
}

void TPHXLayerNavigation::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  SetLevelName(ReadString(Stream));
  // The loaded alpha caps AlphaTemp, the hover factor DrawLayer multiplies in.
  MaxAlpha = FAlpha;
  // Records older than version 86 keep the default; saving always writes the field.
  if (Header.Version >= 86) FAlwaysVisible = ReadBool(Stream);
}

void TPHXLayerNavigation::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  WriteLevelName(Stream, FLevelName);
  WriteBool(Stream, FAlwaysVisible);
}

void TPHXLayerNavigation::Update(float FrameTime) {
  // Looked up again every frame until a control of that name exists.
  if (!FSceneName) FSceneName = FEngine->ComponentByName("scenename");
  TPHXControl* hover = FEngine->GetHover();
  if (hover == this && !IsAnimating(*this)) {
    // Gains one unit per second, so with a ceiling of 0.5 the arrow is fully in after half a
    // second.
    AlphaTemp = std::min(MaxAlpha, AlphaTemp + FrameTime);
    if (FSceneName) {
      // The fade-in starts only while the name control is hidden, so a running fade is not
      // restarted.
      if (!FSceneName->GetVisible()) FadeAlpha(*FSceneName, 0, kSceneNameAlpha, kSceneNameFadeTime);
      TPHXGuiTranslations* translations = EngineEX(FEngine) && EngineEX(FEngine)->GetHOGame()
                                              ? EngineEX(FEngine)->GetHOGame()->GetTranslations()
                                              : nullptr;
      const std::string text = TPHXGuiTranslations::TranslateTag(translations, FLevelName);
      // Only a button control gets the translated caption and a width of text width plus 10.
      if (auto* label = dynamic_cast<phxGuiControls::TPHXButton*>(FSceneName)) {
        if (phxFont::TPHXFont* font = label->GetFont().GetFont())
          label->SetWidth(static_cast<float>(font->TextWidth(text) + 10));
        label->SetCaption(phxClasses::Utf8ToUtf16(text));
      }
      const TVector2f mouse = FEngine->GetMousePos();
      // Centred over the mouse: width 120 and mouse (400, 300) with height 30 give left 340 and
      // top 300 − 30 − 35 = 235.
      FSceneName->SetLeft(mouse.X - FSceneName->GetWidth() / 2);
      FSceneName->SetTop(mouse.Y - FSceneName->GetHeight() - kSceneNameLift);
    }
  } else {
    AlphaTemp = std::max(0.0f, AlphaTemp - FrameTime);
  }
  // With no hover or a hover of any other class, a scene name still above zero alpha fades out.
  if ((!hover || hover->GetClassName() != kNavigationClass) && FSceneName && FSceneName->GetAlpha() > 0)
    FadeAlpha(*FSceneName, kSceneNameAlpha, 0, kSceneNameFadeTime);
}

void TPHXLayerNavigation::Transform() {
  // The local transform holds only the position, with no rotation or scale.
  FLocalTransform = Matrix_Identity;
  FLocalTransform[12] = FPosition.X;
  FLocalTransform[13] = FPosition.Y;
  FWorldTransform =
      FParent ? Matrix_Multiply(FParent->GetWorldTransform(), FLocalTransform) : FLocalTransform;
  FWorldPolygon->Assign(*FLocalPolygon);
  // Shifting by half the size before the world transform and back after makes the transform act
  // about the box's centre; a 64 by 64 box moves by −32, is transformed, then moves by +32.
  FWorldPolygon->Translate({-FSize.X / 2, -FSize.Y / 2});
  FWorldPolygon->Transform(FWorldTransform);
  FWorldPolygon->Translate({FSize.X / 2, FSize.Y / 2});
}

void TPHXLayerNavigation::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayer::mouseReleased(Event);
  // This arrow changes level on release, where the go-to arrow does so on press.
  if (FEnabled && GetVisible() && FFocusable && !FLevelName.empty()) GoToLevel(FEngine, FLevelName);
}

void TPHXLayerNavigation::DrawLayer() {
  if (FAlwaysVisible) AlphaTemp = 1;
  // Nothing is drawn while the hover factor is zero, the picture has no pattern or the arrow is
  // animating.
  if (AlphaTemp == 0 || GetImage().GetphxPattern() == -1 || IsAnimating(*this)) return;
  const float alpha = FAlpha;
  // The alpha is scaled only for this draw and restored after, so the stored alpha that sets the
  // ceiling stays intact; alpha 0.5 with factor 0.25 draws at 0.125.
  SetAlphaField(alpha * AlphaTemp);
  TPHXLayer::DrawLayer();
  SetAlphaField(alpha);
}

// ---- hidden-object arrow ----------------------------------------------------------------------

TPHXLayerNavigationHOScene::TPHXLayerNavigationHOScene(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayerNavigation(AEngine, AParent) {
  FCursor = "lupa";
  SetParticleName("ho");
}

TPHXLayerNavigationHOScene::~TPHXLayerNavigationHOScene() { ReleaseSystem(); }

bool TPHXLayerNavigationHOScene::HoldsOwnSystem() const {
  // The system counts as this arrow's own only while alive and still running the effect named by
  // this arrow, compared as ASCII without case.
  return FParticle && FParticle->GetAlive() && SameTextAscii(FParticle->GetEffectName(), FParticleName);
}

void TPHXLayerNavigationHOScene::ReleaseSystem() {
  if (HoldsOwnSystem()) {
    // Only a system still this arrow's own is stopped; the pointer is dropped in every case.
    FParticle->setActive(false);
    FParticle->SetAlive(false);
  }
  FParticle = nullptr;
}

void TPHXLayerNavigationHOScene::SetParticleName(const std::string& Value) {
  FParticleName = Value;
  ReleaseSystem();
  // The system is created at the origin, then moved onto the picture's centre.
  if (TPHXGuiEngineEX* engine = EngineEX(FEngine)) FParticle = engine->AdicionaParticulaManual(Value, 0, 0);
  UpdatePosition();
}

void TPHXLayerNavigationHOScene::UpdatePosition() {
  if (!FParticle) return;
  // Centre of the scaled picture: left 100, picture width 64 and horizontal scale 1.5 give x =
  // 148.
  FParticle->SetPosition(
      {GetLeft() + GetImage().GetWidth() * FScaleX / 2, GetTop() + GetImage().GetHeight() * FScaleY / 2, 0});
}

void TPHXLayerNavigationHOScene::LoadFromStream(TStream& Stream) {
  TPHXLayerNavigation::LoadFromStream(Stream);
  SetParticleName(ReadString(Stream));
  // Records older than version 82 keep the default value, which is passed to getInteger with the
  // level name.
  if (Header.Version >= 82) FInitialHOValue = Stream.ReadValue<int32_t>();
}

void TPHXLayerNavigationHOScene::SaveToStream(TStream& Stream) {
  TPHXLayerNavigation::SaveToStream(Stream);
  WriteWideString(Stream, FParticleName);
  Stream.WriteValue<int32_t>(FInitialHOValue);
}

void TPHXLayerNavigationHOScene::Update(float FrameTime) {
  // Without a level name there is no variable to read: the arrow leads nowhere and stays hidden.
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  // Read again every frame, so a changed variable shows or hides the arrow at once.
  FLiberationVariable =
      engine && !FLevelName.empty() ? engine->getInteger(FLevelName, FInitialHOValue) : nullptr;
  // Only the values 1 and 3 show the arrow.
  if (!FLiberationVariable || !OpensTheWay(FLiberationVariable->FValue)) {
    SetVisible(false);
    return;
  }
  SetVisible(true);
  // A system whose effect ended went back to the pool and may be another's now.
  if (!HoldsOwnSystem()) FParticle = nullptr;
  if (!FParticle) return;
  FParticle->Update(FrameTime);
  UpdatePosition();
}

void TPHXLayerNavigationHOScene::Render(TPHXGuiRenderer* Renderer) {
  TPHXLayerNavigation::Render(Renderer);
  // The particles are drawn after the arrow, over it, and only while the system is still this
  // arrow's own.
  if (HoldsOwnSystem()) FParticle->Render(nullptr);
}

// ---- item and hint-bar layers -----------------------------------------------------------------

TPHXLayerGetItem::TPHXLayerGetItem(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayer(AEngine, AParent),
      FFImagemItem(std::make_unique<TPHXGuiPicture>(AEngine)),
      FFImagemAnimacao(std::make_unique<TPHXGuiPicture>(AEngine)) {
  FCursor = "get";
}

void TPHXLayerGetItem::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  // The animation picture comes before the item picture, the same order SaveToStream writes them.
  FFImagemAnimacao->LoadFromStream(Stream);
  FFImagemItem->LoadFromStream(Stream);
  // Records older than version 90 keep the default popup setting.
  if (Header.Version >= 90) FClosePopUp = ReadBool(Stream);
}

void TPHXLayerGetItem::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  FFImagemAnimacao->SaveToStream(Stream);
  FFImagemItem->SaveToStream(Stream);
  WriteBool(Stream, FClosePopUp);
}

void TPHXLayerGetItem::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayer::mouseReleased(Event);
  // The popup shows the item picture and its pattern; the layer then fades out over kItemFadeTime
  // seconds whether or not a container was found.
  if (TPHXGameContainer* container = GetContainer())
    container->MostraWellDone(FFImagemItem->GetImage(), FFImagemItem->GetPattern(), FClosePopUp, nullptr);
  FadeAlpha(*this, 1, 0, kItemFadeTime);
}

void TPHXLayerBlackBar::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  FBlackBarText = ReadString(Stream);
}

void TPHXLayerBlackBar::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  WriteWideString(Stream, FBlackBarText);
}

void TPHXLayerBlackBar::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayer::mouseReleased(Event);
  // The container shows the bar's text as a hint.
  if (TPHXGameContainer* container = GetContainer()) container->BlackHint(FBlackBarText, -1);
}

}  // namespace phxHiddenObject
