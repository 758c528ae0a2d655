#pragma once
// Achievements: the nine awards a profile can earn, the award itself (given once, to the profile
// that earned it), and the pop-ups that announce them. The pop-ups queue and show one at a time in
// a small form of their own ("gui/formachievement.phxgui", in an extended GUI engine of their
// own): each slides in, stays, slides out and vanishes before the next one comes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxTypes.h"

namespace phxImage {
class TPHXImageList;
}
namespace phxFont {
class TPHXFontList;
}
namespace phxGuiEngine {
class TPHXControl;
}
namespace phxHiddenObject {
class TPHXGuiEngineEX;
class TPHXGuiTranslations;
}  // namespace phxHiddenObject
namespace Player {
class TPlayer;
}

namespace achievements {

// In the order of the profile's flags.
enum TAchievementKind : uint8_t {
  akPowerofElements = 0,
  akPowerofForest = 1,
  akPowerofOcean = 2,
  akPowerofMind = 3,
  akPathtotheCastle = 4,
  akPowerofFire = 5,
  akPowerofMountains = 6,
  akBookofQuorin = 7,
  akMardukCrystal = 8
};

struct TAchievementInfo {
  const char* PopUpName;  // travels with the queued pop-up; never shown
  const char* Pattern;    // its picture in the image "achievements"
  const char* TitleTag;   // its title in the translation table
};
const TAchievementInfo& Info(TAchievementKind AKind);

// The image every achievement's picture comes from.
constexpr const char* AchievementsImage = "achievements";

// Awards AKind to AOwner unless it holds it already. The flag goes to the profile that earned it;
// the sound, the pop-up and the save come only when that profile is the game's current player (a
// profile made by the import of old saves earns silently). Errors inside the award are swallowed.
void Premia(Player::TPlayer& AOwner, TAchievementKind AKind);
// The awards of a won level, once the player's active level has been raised: Power of Mind after
// more than 9 levels in a row won without a power (the count returns to 0 when one was used),
// Path to the Castle past level 54, and after the last level the Book of Quorin (relaxed play) or
// the Marduk Crystal (timed play).
void PremiaLevelCompletado(Player::TPlayer& APlayer, bool AUsouElemental);

// One queued pop-up.
class TAchievement {
 public:
  bool GetFinished() const { return FFinished; }
  void SetFinished(bool Value) { FFinished = Value; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& GetImage() const { return FImage; }
  void SetImage(const std::string& Value) { FImage = Value; }
  const std::string& GetTexto() const { return FTexto; }
  void SetTexto(const std::string& Value) { FTexto = Value; }
  // The pattern it pictures (the image's name when empty).
  const std::string& GetPattern() const { return FPattern; }
  void SetPattern(const std::string& Value) { FPattern = Value; }

 private:
  bool FFinished = false;
  std::string FName;
  std::string FImage;
  std::string FTexto;
  std::string FPattern;
};

class TAchievements {
 public:
  // Loads ADataFolder + "gui/formachievement.phxgui" into an engine of its own over the game's
  // images and fonts, translates its captions and takes its form "formAC". A project that cannot
  // be opened raises its open error.
  TAchievements(phxImage::TPHXImageList* AImages, phxHiddenObject::TPHXGuiTranslations* ATranslations,
                const std::string& ADataFolder, phxFont::TPHXFontList* AFonts);
  virtual ~TAchievements();
  TAchievements(const TAchievements&) = delete;
  TAchievements& operator=(const TAchievements&) = delete;

  // Queues a pop-up with the text ATexto and the pattern APattern of the image AImage (loaded from
  // the data folder's "images" folder when the image list lacks it); shown at once when the queue
  // was empty.
  void Add(const std::string& AName, const std::string& AImage, const std::string& ATexto,
           const std::string& APattern);
  void Update(float AFrameTime);
  void Render();

  const std::vector<std::unique_ptr<TAchievement>>& GetList() const { return FList; }
  phxGuiEngine::TPHXControl* GetForm() const { return formAC; }
  phxHiddenObject::TPHXGuiEngineEX* GetGuiEngine() const { return FGuiEngine.get(); }

 private:
  // Slides the form in with the entry's text and picture.
  void Mostra(const TAchievement& AEntry);
  // Loads the entry's image into the image list when the list lacks it and its file exists.
  void CarregaImagem(const std::string& AImage);
  // The first entry's pop-up has ended: its picture lets go of the image, which leaves the image
  // list unless an entry still queued shows it.
  void Termina();

  std::vector<std::unique_ptr<TAchievement>> FList;
  phxImage::TPHXImageList* FImages = nullptr;
  std::string FDataFolder;
  std::unique_ptr<phxHiddenObject::TPHXGuiEngineEX> FGuiEngine;
  phxGuiEngine::TPHXControl* formAC = nullptr;
  // Where the form rests while shown.
  phxTypes::TVector2f FLugar;
  // The images the pop-ups loaded themselves: only those leave the image list again (an image
  // another screen loaded may be bound to its controls).
  std::vector<std::string> FCarregadas;
};

}  // namespace achievements
