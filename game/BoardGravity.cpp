// The board's physical rules: straight falls and diagonal slides, spawn cells, the match finder,
// the resolution of one matched group per frame, the initial fill, and the stillness test.
#include <algorithm>
#include <exception>
#include <set>

#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardSwap.h"
#include "game/BoardTab.h"
#include "game/BoardToken.h"
#include "game/GameLog.h"

namespace Board {

namespace {

// A cell takes a fall when it accepts a falling object, or accepts one even though it already
// holds an object. A null cell takes none.
bool RecebeQueda(const TBoardTab* ATab) {
  return ATab != nullptr && (ATab->GetPodeCairAqui() || ATab->GetPodeCairMaisJaTemObjeto());
}

// A path obstacle that cannot fall counts, for the slide pass, as something that feeds the column
// from beside it.
bool TemPathObstaculoParado(const TBoardTab* ATab) {
  if (ATab == nullptr || ATab->GetBoardToken() == nullptr) return false;
  const TBoardObject* object = ATab->GetBoardToken();
  return object->GetKind() == bokPathObstaculo && !object->GetPodeCair();
}

// Unlike TokenDe, this ignores visibility, so a run can be read through cells that are not
// visible.
TBoardToken* TokenEm(const TBoardTab* ATab) {
  return ATab != nullptr ? dynamic_cast<TBoardToken*>(ATab->GetBoardToken()) : nullptr;
}

// The token of a cell of the playing area.
TBoardToken* TokenDe(const TBoardTab* ATab) {
  return ATab != nullptr && ATab->GetVisible() ? TokenEm(ATab) : nullptr;
}

// Whether a token may continue the run of another of colour ACor.
bool ContinuaRun(const TBoardToken* AToken, int32_t ACor) {
  // A token locked by an operation (see pegaTabAteOndeVai) breaks a run even when its colour
  // matches.
  return AToken != nullptr && AToken->GetTipoToken() == ACor && AToken->GetPodeFormarPares() &&
         !AToken->GetTravadoFazendoOperacao();
}

}  // namespace

bool TBoard::TemObjetoPodeCair(int32_t AColuna, int32_t ALinha) const {
  TBoardTab* tab = BoardTabInColunaLinha(AColuna, ALinha);
  // The cell must be visible and hold an object that is free to fall.
  return tab != nullptr && tab->GetVisible() && tab->GetBoardToken() != nullptr &&
         tab->GetBoardToken()->GetPodeCair();
}

// The object is detached from its old cell, then attached to whatever cell BoardTabInColunaLinha
// returns for BoardPosicao. The sound plays at the object's current X and Y.
void TBoard::DerrubaObjeto(TBoardObject* AObjeto, const TVector2i& BoardPosicao) {
  if (AObjeto == nullptr) return;
  AObjeto->Desanexa();
  AObjeto->SetAnexadoEm(BoardTabInColunaLinha(BoardPosicao.X, BoardPosicao.Y));
  BoardLink().PlaySfx("sfx_token_move", AObjeto->GetX(), AObjeto->GetY());
}

void TBoard::VerificaQuedas() {
  try {
    // An object dropped in this call keeps falling through the rows below within the same pass,
    // although detaching it has marked it as moving.
    std::set<TBoardObject*> caindo;
    // This accepts an object free to fall, and also one already dropped during this call, as long
    // as its new cell is visible.
    auto podeCair = [&](int32_t c, int32_t r) {
      if (TemObjetoPodeCair(c, r)) return true;
      TBoardObject* object = BoardTokenInColunaLinha(c, r);
      return object != nullptr && caindo.count(object) != 0 && BoardTabInColunaLinha(c, r)->GetVisible();
    };
    bool moveu;
    // Whole sweeps repeat until one moves nothing. Rows are visited top-down, so an object at row
    // 0 above two cells that take objects goes to row 1, is met again at row 1 in the same sweep,
    // and goes on to row 2. The next sweep moves nothing and ends the loop.
    do {
      moveu = false;
      // r stops at TotalLinhas - 2 because row r + 1 has to exist. Columns are visited right to
      // left.
      for (int32_t r = 0; r <= Info.TotalLinhas - 2; ++r) {
        for (int32_t c = Info.TotalColunas - 1; c >= 0; --c) {
          TBoardTab* below = BoardTabInColunaLinha(c, r + 1);
          if (!podeCair(c, r) || below == nullptr || !below->GetPodeCairAqui()) continue;
          TBoardObject* object = BoardTokenInColunaLinha(c, r);
          DerrubaObjeto(object, Vector2i(c, r + 1));
          caindo.insert(object);
          moveu = true;
        }
      }
    } while (moveu);

    // Slides run bottom-up after all the straight falls. Each target cell lies in a row already
    // visited, so an object slides at most one cell diagonally per call.
    for (int32_t r = Info.TotalLinhas - 1; r >= 0; --r) {
      for (int32_t c = 0; c < Info.TotalColunas; ++c) {
        if (!TemObjetoPodeEscorrerLaterais(c, r)) continue;
        bool esquerda = true, direita = true;
        // caminhoAcima means something can still feed this column: the cell above takes falls, or
        // the left neighbour is a path obstacle that cannot fall. Only then are the sides
        // restricted; otherwise both stay allowed.
        const bool caminhoAcima =
            r > 0 && (RecebeQueda(BoardTabInColunaLinha(c, r - 1)) ||
                      (c > 0 && TemPathObstaculoParado(BoardTabInColunaLinha(c - 1, r))));
        // A side is allowed only when its column is blocked somewhere from feeding itself.
        auto colunaBloqueada = [&](int32_t col) {
          // This walks column col from row r + 1 (capped at the last row) up to row 2. It looks
          // for a cell that refuses falls under an occupied cell, or one that refuses vertical
          // falls. Rows 0 and 1 are never tested as tab.
          for (int32_t k = std::min(r + 1, Info.TotalLinhas - 1); k >= 2; --k) {
            TBoardTab* tab = BoardTabInColunaLinha(col, k);
            TBoardTab* above = BoardTabInColunaLinha(col, k - 1);
            if (tab == nullptr) continue;
            if (!tab->GetPodeCairAqui() && above != nullptr && above->GetBoardToken() != nullptr) return true;
            if (!tab->GetPodeCairObjetoVerticalmente()) return true;
          }
          return false;
        };
        if (caminhoAcima) {
          if (c > 0 && RecebeQueda(BoardTabInColunaLinha(c - 1, r))) esquerda = colunaBloqueada(c - 1);
          if (c < Info.TotalColunas - 1) {
            TBoardTab* right = BoardTabInColunaLinha(c + 1, r);
            if (RecebeQueda(right) || TemPathObstaculoParado(right)) direita = colunaBloqueada(c + 1);
          }
        }
        auto recebeEscorrendo = [&](int32_t col, int32_t row) {
          TBoardTab* tab = BoardTabInColunaLinha(col, row);
          return tab != nullptr && tab->GetPodeCairAqui() && tab->getPodeReceberEscorrendoLaterais();
        };
        TBoardObject* object = BoardTokenInColunaLinha(c, r);
        // Left is tried first, and right only when left does not apply. The target is the diagonal
        // cell one row down, which must accept both a fall and a sliding object.
        if (esquerda && c > 0 && r <= Info.TotalLinhas - 2 && recebeEscorrendo(c - 1, r + 1))
          DerrubaObjeto(object, Vector2i(c - 1, r + 1));
        else if (direita && c <= Info.TotalColunas - 2 && r <= Info.TotalLinhas - 2 &&
                 recebeEscorrendo(c + 1, r + 1))
          DerrubaObjeto(object, Vector2i(c + 1, r + 1));
      }
    }
  } catch (const std::exception& error) {
    // A failing pass ends for this frame; the next frame runs it again from the start.
    GameLog::Add(std::string("Board: falling pass failed: ") + error.what());
  }
}

// Columns are scanned right to left and rows bottom to top. Each visible spawn cell that can take
// an object at that moment creates one per call.
void TBoard::VerificaSpawn() {
  for (int32_t c = Info.TotalColunas - 1; c >= 0; --c)
    for (int32_t r = Info.TotalLinhas - 1; r >= 0; --r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab != nullptr && tab->GetVisible() && tab->GetSpawn() && tab->GetPodeCairAqui()) tab->CriaObjeto();
    }
}

// This rebuilds every visible token's run lists and returns the sum of their sizes. Each token's
// list holds the other members of its run, so three same-colour tokens in a line add 2 + 2 + 2 = 6
// for that pass. In a line of two, each list holds one token and is cleared.
int32_t TBoard::VerificaCombinandoCom() {
  int32_t soma = 0;
  // One pass: AList picks the run list, (dc, dr) is the step from a token to the next of its run.
  auto passe = [&](std::vector<TBoardObject*>& (TBoardObject::*AList)(), int32_t dc, int32_t dr,
                   bool colunasFora) {
    // The outer loop follows the step direction, so the previous token of a run has its list built
    // before the current token reads it.
    const int32_t outer = colunasFora ? Info.TotalColunas : Info.TotalLinhas;
    const int32_t inner = colunasFora ? Info.TotalLinhas : Info.TotalColunas;
    for (int32_t i = 0; i < outer; ++i) {
      for (int32_t j = 0; j < inner; ++j) {
        const int32_t c = colunasFora ? i : j, r = colunasFora ? j : i;
        TBoardToken* t = TokenDe(BoardTabInColunaLinha(c, r));
        if (t == nullptr) continue;
        std::vector<TBoardObject*>& lista = (t->*AList)();
        lista.clear();
        // The list was cleared just above, so a token that cannot pair keeps no stale run.
        if (!t->GetPodeFormarPares()) continue;
        TBoardToken* anterior = TokenEm(BoardTabInColunaLinha(c - dc, r - dr));
        if (ContinuaRun(anterior, t->GetTipoToken())) {
          // Copying the previous token's list (without t) and adding that token gives t every
          // other member of the run without walking it again. For A, B, C: A holds [B, C], then B
          // gets [C, A], then C gets [A, B].
          for (TBoardObject* member : (anterior->*AList)())
            if (member != t) lista.push_back(member);
          lista.push_back(anterior);
        }
        // The forward walk runs only when no earlier member of the run was found.
        if (lista.empty()) {
          for (int32_t k = 1;; ++k) {
            TBoardToken* next = TokenEm(BoardTabInColunaLinha(c + k * dc, r + k * dr));
            if (!ContinuaRun(next, t->GetTipoToken())) break;
            lista.push_back(next);
          }
        }
        // A list of one comes from a pair and is dropped. Two or more entries mean a run of three
        // or more.
        if (lista.size() > 1)
          soma += int32_t(lista.size());
        else
          lista.clear();
      }
    }
  };
  try {
    // Column lists step along columns with (1, 0); row lists step along rows with (0, 1).
    passe(&TBoardObject::CombinandoComColuna, 1, 0, true);
    passe(&TBoardObject::CombinandoComLinha, 0, 1, false);
  } catch (const std::exception& error) {
    // The sum reached so far stands; the next frame runs the finder again.
    GameLog::Add(std::string("Board: match count failed: ") + error.what());
  }
  return soma;
}

bool TBoard::VerificaCombinacoes(bool AFazCombinacoes) {
  const std::vector<TBoardToken*> tokens = ListaBoardTokens();
  // The token list is walked from the end. Only the first token found with a non-empty list is
  // handled, and the call returns true, so one group is handled per call.
  for (size_t i = tokens.size(); i-- > 0;) {
    TBoardToken* t = tokens[i];
    // Dying tokens are skipped, so a group already being removed is not counted again.
    if (t == nullptr || t->GetMorrendo()) continue;
    if (t->CombinandoComColuna().empty() && t->CombinandoComLinha().empty()) continue;
    // The match is counted whether or not AFazCombinacoes asks for it to be resolved, so a
    // check-only call also raises the statistics and the bonus.
    FezMatch();
    if (AFazCombinacoes) {
      try {
        t->MataCombinadosCom();
      } catch (const std::exception& error) {
        // The group still counts as resolved.
        GameLog::Add(std::string("Board: match could not be resolved: ") + error.what());
      }
    }
    return true;
  }
  return false;
}

void TBoard::FezMatch() {
  // Statistics are optional; the bonus counter rises either way.
  if (FLevelStatistics) ++FLevelStatistics->Matches;
  SetBonusMatch(FBonusMatch + 1);
}

void TBoard::FillWithTokens() {
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      // A cell is filled only if it is visible, did not start with a token, has no borders and is
      // not marked empty at start.
      if (tab == nullptr || !tab->GetVisible() || tab->GetNasceuComToken() || !tab->GetBorda1().empty() ||
          !tab->GetBorda2().empty() || tab->GetEmptyAtStart())
        continue;
      // A non-token object in the cell stays; a token in the cell is replaced.
      if (tab->GetBoardToken() != nullptr && !tab->GetBoardToken()->IsToken()) continue;
      tab->ChangePecaPadrao(true);
      // New tokens are placed at rest, so TaTudoParado sees a still board.
      if (tab->GetBoardToken() != nullptr) tab->GetBoardToken()->SetEmMovimento(false);
    }
  // Only swap boards reroll the matches present at the start.
  if (dynamic_cast<TBoardSwap*>(this) == nullptr) return;
  // There are at most 50 rerolls. Each recount rebuilds the run lists, and every token in a run
  // that was not placed by the level is replaced. If matches remain after 50 passes, the board
  // starts with them.
  for (int32_t passe = 0; passe < 50 && VerificaCombinandoCom() > 0; ++passe) {
    for (int32_t c = 0; c < Info.TotalColunas; ++c)
      for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
        TBoardTab* tab = BoardTabInColunaLinha(c, r);
        TBoardToken* token = TokenDe(tab);
        if (token == nullptr || tab->GetNasceuComToken()) continue;
        if (token->CombinandoComColuna().empty() && token->CombinandoComLinha().empty()) continue;
        tab->ChangePecaPadrao(true);
      }
  }
}

bool TBoard::TaTudoParado() {
  // In the level editor the board always counts as still.
  if (GetLevelEditor()) return true;
  if (!PodeJogarAgora()) return false;
  if (Rotacionando != rParado) return false;
  bool parado = true;
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr || !tab->GetVisible()) continue;
      TBoardObject* object = tab->GetBoardToken();
      // A moving object or any bomb keeps the board from being still. The scan goes on so that
      // empty spawn cells are still checked.
      if (object != nullptr && (object->GetEmMovimento() || object->GetKind() == bokBomb)) {
        parado = false;
        continue;
      }
      // An empty spawn cell returns at once, skipping the shuffle reset below, unless a shuffle is
      // already pending.
      if (tab->GetSpawn() && object == nullptr && !FPrecisaShuffle) return false;
    }
  // Movement clears the shuffle countdown and any pending shuffle.
  if (!parado) {
    FShuffleTickCount = 0;
    FPrecisaShuffle = false;
  }
  return parado;
}

// This is true when a spawn cell is empty, or when a cell holding a token has a neighbour in the
// four directions that can take a fall.
bool TBoard::TemSpawnLivre() const {
  for (int32_t r = 0; r < Info.TotalLinhas; ++r)
    for (int32_t c = 0; c < Info.TotalColunas; ++c) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr) continue;
      if (tab->GetSpawn() && tab->GetBoardToken() == nullptr) return true;
      if (!tab->GetTemBoardToken()) continue;
      for (const TVector2i& d : {Vector2i(-1, 0), Vector2i(1, 0), Vector2i(0, -1), Vector2i(0, 1)}) {
        TBoardTab* vizinho = BoardTabInColunaLinha(c + d.X, r + d.Y);
        if (vizinho != nullptr && vizinho->GetPodeCairAqui()) return true;
      }
    }
  return false;
}

// This walks from ABoardTab in direction APosicao until the next cell is missing or hidden. It
// returns the last visible cell reached, which is ABoardTab itself when its first neighbour stops
// the walk. Every token passed on the way is locked, and ContinuaRun then treats that token as
// breaking runs.
TBoardTab* TBoard::pegaTabAteOndeVai(TPosicao APosicao, TBoardTab* ABoardTab,
                                     bool AMarcaTravadoFazendoOperacao) {
  if (ABoardTab == nullptr) return nullptr;
  static constexpr TVector2i Passos[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  // APosicao must be 0..3 (left, right, up, down); it indexes Passos without a check.
  const TVector2i passo = Passos[APosicao];
  TBoardTab* atual = ABoardTab;
  for (;;) {
    TBoardTab* next = BoardTabInColunaLinha(atual->GetColuna() + passo.X, atual->GetLinha() + passo.Y);
    if (next == nullptr || !next->GetVisible()) break;
    if (next->GetBoardToken() != nullptr) next->GetBoardToken()->SetTravadoFazendoOperacao(true);
    atual = next;
  }
  return atual;
}

}  // namespace Board
