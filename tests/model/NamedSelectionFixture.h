// The named-selection manager as its user meets it inside the CAD program: a
// fresh session with a model shown, the recording host (which makes the
// manager), the command, the manager's events, and what they leave in the
// model's parameters, in the manager and in the CAD program's messages.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creo/Toolkit.h"
#include "model/CPENSHelper2.h"
#include "sim/creo/Model.h"
#include "sim/creo/Session.h"
#include "sim/host/Recorder.h"

// A number in decimal, and parts joined into one text.
std::u16string Decimal(int number);
std::u16string Join(std::initializer_list<std::u16string_view> parts);

class NamedSelectionLinkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  sim::Session& session() { return sim::Session::Get(); }
  sim::FailureInjector& creoFaults() { return session().Failures(); }
  // Shows the model in the current window.
  sim::Model& Show(sim::Model& model);
  // The named-selection command of the CAD program's menu.
  void Command();
  CPENSHelper2& Link();

  // Selections of a model's items, directly or through a component path of
  // the assembly, and the CAD program's selection buffer.
  ProSelection Item(sim::Model& owner, int type, int id);
  ProSelection Item(sim::Model& assembly, std::vector<int> path, int type, int id);
  void Buffer(std::vector<ProSelection> selections);

  // The manager's events as its user fires them.
  HRESULT Check(LONG& count);
  HRESULT Create(std::u16string name);
  HRESULT Highlight(std::u16string name);
  HRESULT Replace(std::u16string name);
  HRESULT Rename(std::u16string from, std::u16string to);
  HRESULT Delete(std::u16string name);
  HRESULT Fire(DISPID id, const std::vector<VariantHolder>& args = {});
  // A check, then a create from what it kept.
  HRESULT CreateFromBuffer(std::u16string name);

  // A text parameter written into the model by hand.
  static void StoreText(sim::Model& model, const std::u16string& name, std::u16string_view value);
  // The named-selection parameters of the model: "KVNS..." = its text,
  // "KVAC..." = its number as text.
  static std::map<std::u16string, std::u16string> Stored(sim::Model& model);
  // The link's map as "name=value" lines, in order.
  std::vector<std::u16string> Listed();
  // The texts the manager showed and the CAD program's messages since the
  // last call, as their keys.
  std::vector<std::u16string> ManagerMessages();
  std::vector<std::string> CreoMessages();
  // The selections highlighted in the CAD program now.
  std::vector<ProModelitem> Highlighted();
  // How often the manager was asked for the operation.
  int ManagerCalls(std::string_view operation) const;

  // Ids of a model's items: the surfaces of a feature, the edges of a surface.
  static std::vector<int> Surfaces(sim::Model& model, std::u16string_view feature);
  static std::vector<int> EdgesOf(sim::Model& model, int surface);

  std::unique_ptr<simhost::Recorder> host;

 private:
  std::size_t managerMessagesSeen_ = 0;
  std::size_t creoMessagesSeen_ = 0;
};
