#pragma once
// Boards built from code for the board's tests: a host with its own sprite engine, a link to the
// game that scripts the mouse, seeds the random source and writes down sounds, score, pop-ups
// and orbs, and an image "gameobjects" with the board's patterns (no texture, so nothing draws).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxImage.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardObstacles.h"
#include "game/BoardSwap.h"
#include "game/BoardTab.h"
#include "game/BoardToken.h"
#include "game/Player.h"

namespace board_test {

using namespace Board;

class TTestLink : public TBoardGameLink {
 public:
  struct Mana {
    int32_t Tipo, Qtde;
  };
  std::vector<std::string> Sons;
  std::vector<std::string> Textos;
  std::vector<Mana> Manas;
  std::vector<std::string> Particulas;
  std::vector<std::string> Contados;
  int32_t Score = 0;
  TVector2f Mouse{-1, -1};
  bool Down = false;
  bool Click = false;
  bool Up = false;
  bool RightDown = false;
  phxImage::TPHXImage* Image = nullptr;
  // The player at the board (the game's current one when none is given).
  Player::TPlayer* Player = nullptr;
  // Orbs are made for real instead of only written down.
  bool RealMana = false;

  void PlaySfx(const std::string& AName, float, float) override { Sons.push_back(AName); }
  void AdicionaScore(int32_t AScore) override { Score += AScore; }
  TVector2f MousePos() override { return Mouse; }
  bool MouseLeftDown() override { return Down; }
  bool MouseLeftClick() override { return Click; }
  bool MouseLeftUp() override { return Up; }
  bool MouseRightDown() override { return RightDown; }
  Player::TPlayer* Jogador() override { return Player != nullptr ? Player : TBoardGameLink::Jogador(); }
  phxImage::TPHXImage* FindImage(const std::string& AName) override {
    return AName == "gameobjects" ? Image : nullptr;
  }
  phxParticle::TPHXParticleSystem* AdicionaParticulas(const std::string& AName, float, float,
                                                      const std::string&,
                                                      phxParticle::TPHXParticleManager*) override {
    Particulas.push_back(AName);
    return nullptr;
  }
  void TextFadeOut(TBoard*, const TVector2f&, const std::string& AText, TTipoTextFadeOut) override {
    Textos.push_back(AText);
  }
  void CriaMana(TBoard* ABoard, TBoardTab* ATab, int32_t ATipo, int32_t AQtdeMana) override {
    Manas.push_back({ATipo, AQtdeMana});
    if (RealMana) TBoardGameLink::CriaMana(ABoard, ATab, ATipo, AQtdeMana);
  }
  void ContaTokenDestruido(const std::string& APatternName) override { Contados.push_back(APatternName); }
  int32_t Count(const std::string& Som) const {
    int32_t n = 0;
    for (const auto& s : Sons) n += s == Som;
    return n;
  }
};

class TTestHost : public TBoardHost {
 public:
  TSpriteEngine Sprites;
  bool Editor = false;
  TSpriteEngine* GetMatch3SpriteEngine() override { return &Sprites; }
  bool GetLevelEditor() const override { return Editor; }
  bool GetHideToken() const override { return false; }
  bool GetHidePath() const override { return false; }
  bool GetHideSpecial() const override { return false; }
  void DeleteBoardTab(TBoardTab* ABoardTab) override { ABoardTab->SetVisible(false); }
  void DrawBoardTabLevelEditor(TBoardTab*) override {}
};

// The board image: 44 x 44 patterns for every name the board looks up.
inline std::unique_ptr<phxImage::TPHXImage> BoardImage(bool WithTokens = true) {
  auto image = std::make_unique<phxImage::TPHXImage>();
  std::vector<std::string> names = {"tab",         "tab_focused",  "token_special_1", "token_special_2",
                                    "forcefield1", "forcefield2",  "arrow",           "eye0",
                                    "eye1",        "eye2",         "token_cage_1",    "token_cage_2",
                                    "token_ice_1", "token_root_1", "token_root_2",    "chain1"};
  for (int i = 1; i <= 17; ++i) names.push_back('b' + std::to_string(i));
  if (WithTokens)
    for (const char* t : {"token1", "token2", "token7", "token8"}) names.push_back(t);
  for (const auto& n : names) image->GetPatterns().Add(n, 0, 0, 44, 44);
  return image;
}

// Sets the editor's obstacle factory for as long as it lives, then puts back the one it replaced.
class ScopedObstacleFactory {
 public:
  explicit ScopedObstacleFactory(TCriaObstaculo AFactory) : saved(SetCriaObstaculo(AFactory)) {}
  ~ScopedObstacleFactory() { SetCriaObstaculo(saved); }
  ScopedObstacleFactory(const ScopedObstacleFactory&) = delete;
  ScopedObstacleFactory& operator=(const ScopedObstacleFactory&) = delete;

 private:
  TCriaObstaculo saved;
};

class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    image = BoardImage();
    link.Image = image.get();
    link.Randomize(1234);
    SetBoardLink(&link);
  }
  void TearDown() override {
    board.reset();
    host.Sprites.KillAll();
    host.Sprites.Dead();
    SetBoardLink(nullptr);
    // Tests share a process when run together: each leaves the game's own obstacles in place.
    EXPECT_EQ(SetCriaObstaculo(&CriaObstaculo), &CriaObstaculo) << "the test left another obstacle factory";
  }

  // Rows top to bottom: '.' a hole, 'o' an empty cell, 'S' an empty spawn cell, a digit a token
  // of that colour ('1' green, '2' red, '7' blue, '8' yellow, others plain colours).
  TBoardSwap& Build(const std::vector<std::string>& Rows, int32_t TabHeight = 44) {
    const int32_t linhas = int32_t(Rows.size()), colunas = int32_t(Rows[0].size());
    // One board at a time: the old one goes first, as the match-3 engine does it.
    board.reset();
    host.Sprites.Dead();
    board = std::make_unique<TBoardSwap>(&host, colunas, linhas, 44, TabHeight, 212, 0);
    for (int32_t r = 0; r < linhas; ++r)
      for (int32_t c = 0; c < colunas; ++c) {
        const char ch = Rows[size_t(r)][size_t(c)];
        TBoardTab* tab = board->BoardTabInColunaLinha(c, r);
        if (ch == '.') continue;
        tab->SetVisible(true);
        if (ch == 'S') tab->SetSpawn(true);
        if (ch >= '0' && ch <= '9') new TBoardToken(board.get(), &host.Sprites, c, r, ch - '0');
      }
    board->SetLevelStatus(lsPlaying);
    // One goal stays open, so that a still board plays on instead of being won.
    board->SetSpecialTokenAEncontrar(1);
    return *board;
  }

  // The screen point in the middle of a cell.
  TVector2f Centre(int32_t c, int32_t r) {
    return Vector2f(float(board->BoardXToX(c) + 22), float(board->BoardYToY(r) + board->Info.TabHeight / 2));
  }
  // One frame with the mouse at a cell and the left button as given.
  void MouseFrame(int32_t c, int32_t r, bool Down, bool Click) {
    link.Mouse = Centre(c, r);
    link.Down = Down;
    link.Click = Click;
    board->doMove(0.02f);
    link.Click = false;
  }

  TBoardObject* At(int32_t c, int32_t r) { return board->BoardTokenInColunaLinha(c, r); }
  TBoardToken* TokenAt(int32_t c, int32_t r) { return dynamic_cast<TBoardToken*>(At(c, r)); }
  int32_t Cor(int32_t c, int32_t r) {
    TBoardObject* o = At(c, r);
    return o ? o->GetTipoToken() : -1;
  }

  // Runs board frames of Dt seconds.
  void Frames(int32_t N, float Dt = 0.02f) {
    for (int32_t i = 0; i < N; ++i) board->doMove(Dt);
  }
  // Runs frames until the board has no moving object, at most Limit frames.
  void Settle(int32_t Limit = 600) {
    for (int32_t i = 0; i < Limit; ++i) {
      board->doMove(0.02f);
      bool moving = false;
      for (int32_t c = 0; c < board->Info.TotalColunas; ++c)
        for (int32_t r = 0; r < board->Info.TotalLinhas; ++r)
          if (TBoardObject* o = At(c, r))
            moving |= o->GetEmMovimento() || o->GetMorrendo() || o->GetQuicando();
      if (!moving) return;
    }
  }
  // The colours of the grid as rows of characters ('.' hole, 'o' empty, digits).
  std::vector<std::string> Snapshot() {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < board->Info.TotalLinhas; ++r) {
      std::string row;
      for (int32_t c = 0; c < board->Info.TotalColunas; ++c) {
        TBoardTab* tab = board->BoardTabInColunaLinha(c, r);
        if (!tab->GetVisible())
          row += '.';
        else if (TBoardObject* o = At(c, r))
          row += char('0' + o->GetTipoToken());
        else
          row += 'o';
      }
      rows.push_back(row);
    }
    return rows;
  }

  TTestLink link;
  TTestHost host;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::unique_ptr<TBoardSwap> board;
};

}  // namespace board_test
