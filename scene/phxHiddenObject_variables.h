#pragma once
// The game variables a scene keeps (integers, strings and named string lists), the inventory with
// the item held in the hand, and the global save that carries them from scene to scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxStreams.h"

namespace phxHiddenObject {

using namespace phxStreams;

class TVariavelInteger {
 public:
  TVariavelInteger(const std::string& AName, int32_t AValue) : FName(AName), FValue(AValue) {}
  virtual ~TVariavelInteger() = default;
  const std::string& GetName() const { return FName; }
  int32_t GetValue() const { return FValue; }
  void SetValue(int32_t Value) { FValue = Value; }

  std::string FName;
  int32_t FValue;
};

class TVariavelString {
 public:
  TVariavelString(const std::string& AName, const std::string& AValue) : FName(AName), FValue(AValue) {}
  virtual ~TVariavelString() = default;
  const std::string& GetName() const { return FName; }
  const std::string& GetValue() const { return FValue; }
  void SetValue(const std::string& Value) { FValue = Value; }

  std::string FName;
  std::string FValue;
};

class TVariavelStringList {
 public:
  explicit TVariavelStringList(const std::string& AName) : FName(AName) {}
  virtual ~TVariavelStringList() = default;

  const std::string& GetName() const { return FName; }
  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  TVariavelString* GetItem(int32_t Index) const { return FItems.at(Index).get(); }
  // The first item named AName (ASCII case ignored); appended with ADefaultValue when missing.
  TVariavelString* PegaString(const std::string& AName, const std::string& ADefaultValue);
  // Sets the named item's value, appending the item when missing.
  void SetaString(const std::string& AName, const std::string& AValue);

  // Name, Int32 item count, then per item its name and value (tagged strings).
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  std::string FName;
  std::vector<std::unique_ptr<TVariavelString>> FItems;
};

// The variables and the inventory of a scene engine with the global save's format.
class TPHXGameVariables {
 public:
  TPHXGameVariables() = default;
  virtual ~TPHXGameVariables() = default;
  TPHXGameVariables(const TPHXGameVariables&) = delete;
  TPHXGameVariables& operator=(const TPHXGameVariables&) = delete;

  // The first integer variable named AName (ASCII case ignored); appended with ADefault when
  // missing.
  TVariavelInteger* getInteger(const std::string& AName, int32_t ADefault);
  // The first string variable named exactly AName; appended empty when missing.
  TVariavelString* getString(const std::string& AName);
  // The first list named exactly AListName; appended empty when missing.
  TVariavelStringList* getStringList(const std::string& AListName);
  TVariavelString* getStringinlist(const std::string& AListName, const std::string& AName,
                                   const std::string& ADefault);
  void setStringinlist(const std::string& AListName, const std::string& AName, const std::string& AValue);

  // True when an entry "image|pattern" equals AItemName whole or by its pattern part; an entry
  // without "|" matches by its whole text.
  bool TemItemInventario(const std::string& AItemName) const;
  // The entry at AIndex moves into the hand (replacing what was held). Raises "List index out of
  // bounds (N)" for an index outside the inventory.
  void TakeItemIntoHand(int32_t AIndex);
  // A held item goes back to the end of the inventory and the hand is emptied.
  void ReturnItemInHand();

  // Empties the variables, the lists and the inventory.
  void ClearGlobals();
  // The global save: version, string variables, integer variables, inventory, string lists.
  void SaveGlobalToStream(TStream& Stream) const;
  // Reads into the (cleared) lists, appending each record as it is read; a cut file raises and
  // leaves what was read before.
  void LoadGlobalFromStream(TStream& Stream);
  // Writes the file through a temporary one, so a failed write keeps the previous save.
  void SaveGlobalToFile(const std::string& AFileName) const;
  // A missing file clears everything. Otherwise the file is read aside and replaces the
  // variables and the inventory only once it was read whole: a damaged save raises and loses
  // nothing.
  void LoadGlobalFromFile(const std::string& AFileName);

  std::vector<std::unique_ptr<TVariavelInteger>>& GetVariaveisInteger() { return FVariaveisInteger; }
  std::vector<std::unique_ptr<TVariavelString>>& GetVariaveisString() { return FVariaveisString; }
  std::vector<std::unique_ptr<TVariavelStringList>>& GetVariaveisStringList() { return FVariaveisStringList; }
  std::vector<std::string>& GetItemsInventario() { return FItemsInventario; }
  const std::string& GetItemInventarioNaMao() const { return FItemInventarioNaMao; }
  void SetItemInventarioNaMao(const std::string& Value) { FItemInventarioNaMao = Value; }

  int32_t GlobalVersion = 2;

 protected:
  std::string FItemInventarioNaMao;
  std::vector<std::string> FItemsInventario;
  std::vector<std::unique_ptr<TVariavelInteger>> FVariaveisInteger;
  std::vector<std::unique_ptr<TVariavelString>> FVariaveisString;
  std::vector<std::unique_ptr<TVariavelStringList>> FVariaveisStringList;
};

}  // namespace phxHiddenObject
