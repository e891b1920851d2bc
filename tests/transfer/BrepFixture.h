// What the B-rep walk tests share: a fresh simulated session, a plug-in
// object initialised with the host's settings (the split of disjoint bodies,
// the 2-D setting), the recording host's geometry builder, and a transfer
// context set up on a part as the part processing sets it up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/HostConnection.h"
#include "host/HostGeometryBuilder.h"
#include "platform/ComPtr.h"
#include "plugin/CQXPlugInObject.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/Model.h"
#include "sim/host/BodyTopology.h"
#include "sim/host/Recorder.h"
#include "sim/host/SettingsValues.h"
#include "transfer/PartDataCollector.h"

class BrepTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // The plug-in object takes the settings as the host gives them.
  void Initialize(const simhost::SettingsValues& settings = {});
  // Splitting disjoint bodies on.
  void SplitBodies();
  // The transfer context on the model, as a part read by itself.
  void Use(sim::Model& model, std::u16string name = u"PART");
  HRESULT Transfer(int bodyKinds = 8, int mixedBodyChoice = 1);

  // What the builder made: its bodies in order, and their shapes.
  std::vector<int> Bodies() const;
  simhost::BodyTopology Topology(int body) const { return simhost::TopologyOf(host.Data(), body); }
  const simhost::EntityRecord& Entity(int id) const { return host.Entity(id); }
  std::string Key(int id) const { return host.Key(id); }
  // How many entities of the kind the builder made.
  int Made(int kind) const;
  // How many faces it made, of any kind.
  int Faces() const;
  // The events the host connection received, as text ("progress 50",
  // "warning <text>", "error <text>").
  std::vector<std::string> Events() const;

  sim::FailureInjector& CreoFaults();

  simhost::Recorder host;
  ComPtr<CQXPlugInObject> plugIn;
  ComPtr<HostConnection> connection;
  ComPtr<HostGeometryBuilder> builder;
  std::unique_ptr<PartDataCollector> collector;
  simhost::SettingsValues settings;
};

// Parts for the walk, each in millimetres.
namespace brep_parts {
// A block 50 x 20 x 10 whose top carries a groove across it: one top surface
// of two outer contours in one shell.
sim::Model& GroovedBlock(std::u16string name = u"GROOVED");
// A block cut by a slot into two lumps, the right one bored by two holes.
sim::Model& TwoLumpsWithHoles(std::u16string name = u"LUMPS");
// A part of one planar sheet 100 x 100 at the height z.
sim::Model& FlatSheet(double z, std::u16string name = u"SHEET");
// A part without geometry.
sim::Model& EmptyPart(std::u16string name = u"EMPTY");
}  // namespace brep_parts
