#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxScripting.h"
#include "platform/exception.h"
#include "tests/DevuredLib/script_property_access.h"

using namespace phxGuiEngine;
using phxGuiBinding::TPHXProperties;
using phxGuiBinding::TPHXPropertyTable;
using phxScripting::TPHXScriptProperty;

namespace {

// A small class tree with tables: Vehicle (a control) < Truck (its own table) < Van (none).
class Vehicle : public TPHXControl {
  PHX_GUI_CLASS(Vehicle, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  const TPHXPropertyTable& ScriptProperties() const override;

  float Speed = 0;
  std::string Plate = "none";
  int32_t Wheels = 4;
};

class Truck : public Vehicle {
  PHX_GUI_CLASS(Truck, Vehicle)

 public:
  using Vehicle::Vehicle;
  const TPHXPropertyTable& ScriptProperties() const override;

  std::u16string Label;
  uint32_t Colour = 0;
  float Load = 0;
};

class Van : public Truck {
  PHX_GUI_CLASS(Van, Truck)

 public:
  using Truck::Truck;
};

const TPHXPropertyTable& Vehicle::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<Vehicle>(TPHXControl::ScriptProperties())
          .Add(
              "Speed", [](Vehicle& V) { return V.Speed; }, [](Vehicle& V, float S) { V.Speed = S; })
          .Add(
              "Plate", [](Vehicle& V) { return V.Plate; },
              [](Vehicle& V, const std::string& P) { V.Plate = P; })
          .Add(
              "Wheels", [](Vehicle& V) { return V.Wheels; }, [](Vehicle& V, int32_t W) { V.Wheels = W; })
          .Build();
  return table;
}

const TPHXPropertyTable& Truck::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<Truck>(Vehicle::ScriptProperties())
          .Add(
              "Label", [](Truck& T) { return T.Label; },
              [](Truck& T, const std::u16string& L) { T.Label = L; })
          .Add(
              "Colour", [](Truck& T) { return T.Colour; }, [](Truck& T, uint32_t C) { T.Colour = C; })
          // Its own reading of a name the parent class has too.
          .Add(
              "Speed", [](Truck& T) { return T.Speed * 2; }, [](Truck& T, float S) { T.Speed = S / 2; })
          // Read-only here; the parent class's setter takes the writes.
          .ReadOnly("Plate", [](Truck&) { return std::string("TRUCK"); })
          .ReadOnly("Weight", [](Truck& T) { return 1000 + T.Load; })
          .Custom(
              "Cargo",
              [](Truck& T, TPHXScriptProperty& P) { P.pushString("load " + std::to_string(int(T.Load))); },
              [](Truck& T, TPHXScriptProperty& P) { T.Load = static_cast<float>(P.toNumber()); })
          .Build();
  return table;
}

// A script property on a fresh Lua state, and the engine the controls it makes live in.
struct Script : script_property_test::ScriptAccess {
  template <class TControl>
  TControl* Make() {
    owned.reset(NewControl<TControl>(&engine, nullptr));
    return static_cast<TControl*>(owned.get());
  }

  TPHXGuiEngine engine;
  std::unique_ptr<TPHXControl> owned;
};

std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const platform::Exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(PhxGuiBinding_Properties, ClassesAnswerTheirOwnNamesAndPassTheRestUp) {
  Script s;
  ASSERT_NE(s.script.GetLuaState(), nullptr);
  Van* van = s.Make<Van>();  // no table of its own: the truck's answers
  van->Speed = 10;
  van->Wheels = 6;
  van->SetLeft(7);

  struct Case {
    const char* name;
    double expected;
  };
  const Case cases[] = {
      {"Speed", 20},  // the truck's own reading wins over the vehicle's
      {"wheels", 6},  // the vehicle's, in any letter case
      {"LEFT", 7},    // the base control's
      {"Weight", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Push(*van, c.name);
    EXPECT_EQ(s.prop.toNumber(), c.expected);
  }
  s.Push(*van, "ClassName");
  EXPECT_EQ(s.prop.toString(), "Van");

  s.Write(*van, "Speed", 30);
  EXPECT_EQ(van->Speed, 15);  // through the truck's setter
  s.Write(*van, "Wheels", 3);
  EXPECT_EQ(van->Wheels, 3);
  s.Write(*van, "Top", 9);
  EXPECT_EQ(van->GetTop(), 9);

  // The parent class alone answers as before.
  Vehicle* vehicle = s.Make<Vehicle>();
  vehicle->Speed = 10;
  s.Push(*vehicle, "Speed");
  EXPECT_EQ(s.prop.toNumber(), 10);
  EXPECT_EQ(ErrorOf([&] { s.Push(*vehicle, "Label"); }), "Property \"Label\" is not scriptable.");
}

TEST(PhxGuiBinding_Properties, UnknownNamesAndReadOnlyProperties) {
  Script s;
  Truck* truck = s.Make<Truck>();
  EXPECT_EQ(ErrorOf([&] { s.Push(*truck, "Nope"); }), "Property \"Nope\" is not scriptable.");
  EXPECT_EQ(ErrorOf([&] { s.Write(*truck, "Nope", 1); }), "Property \"Nope\" is not scriptable.");

  // Read-only with no setter above: the write raises and changes nothing.
  s.Push(*truck, "Weight");
  EXPECT_EQ(s.prop.toNumber(), 1000);
  EXPECT_EQ(ErrorOf([&] { s.Write(*truck, "weight", 5); }), "Property \"weight\" is not scriptable.");
  EXPECT_EQ(ErrorOf([&] { s.Write(*truck, "ClassName", "X"); }), "Property \"ClassName\" is not scriptable.");

  // Read-only here, settable in the parent class: the write reaches the parent's setter.
  s.Write(*truck, "Plate", "AB-12");
  EXPECT_EQ(truck->Plate, "AB-12");
  s.Push(*truck, "Plate");
  EXPECT_EQ(s.prop.toString(), "TRUCK");

  // A custom property both ways.
  s.Write(*truck, "Cargo", 42);
  EXPECT_EQ(truck->Load, 42);
  s.Push(*truck, "Cargo");
  EXPECT_EQ(s.prop.toString(), "load 42");
}

TEST(PhxGuiBinding_Properties, ValuesConvertByTheirType) {
  Script s;
  Truck* truck = s.Make<Truck>();
  // A colour travels as its signed 32-bit pattern and comes back whole.
  truck->Colour = 0xFF112233;
  s.Push(*truck, "Colour");
  EXPECT_EQ(s.prop.toInteger(), static_cast<int32_t>(0xFF112233));
  truck->Colour = 0;
  truck->ReadProperty(s.prop);
  EXPECT_EQ(truck->Colour, 0xFF112233u);
  // UTF-16 text is UTF-8 in Lua.
  s.Write(*truck, "Label", "Zo\xC3\xAB");
  EXPECT_EQ(truck->Label, u"Zo\u00EB");
  s.Push(*truck, "Label");
  EXPECT_EQ(s.prop.toString(), "Zo\xC3\xAB");
  s.Write(*truck, "Wheels", 5);
  EXPECT_EQ(truck->Wheels, 5);
}

TEST(PhxGuiBinding_Properties, ANameListedTwiceInOneTableRaises) {
  auto get = [](TPHXControl&, TPHXScriptProperty&) {};
  EXPECT_EQ(ErrorOf([&] {
              TPHXPropertyTable table(nullptr, {{"Size", get, {}}, {"size", get, {}}});
            }),
            "Property \"size\" is listed twice.");
  TPHXPropertyTable table(nullptr, {{"Size", get, {}}});
  EXPECT_NE(table.Find("SIZE"), nullptr);
  EXPECT_EQ(table.Find("Sizes"), nullptr);
}
