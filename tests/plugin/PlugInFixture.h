// A plug-in object in a fresh simulated session, driven as the host drives
// it: the recording host answers and records, a host connection receives the
// events, and "Initialize2" is written by the host's own stream writer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostConnection.h"
#include "platform/ComPtr.h"
#include "platform/Storage.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"
#include "sim/host/Recorder.h"

// The host's text of a message key.
std::u16string Text(std::u16string_view key);

// A storage holding "Initialize2" with the settings and output path.
ComPtr<IStorage> InitStorage(const simhost::SettingsValues& settings, std::u16string_view outputFile,
                             std::int32_t version = simhost::kStreamVersion,
                             simhost::ByteOrder order = simhost::ByteOrder::Little);
// A storage holding "StreamNames" with the pairs, and the named streams.
ComPtr<IStorage> InputStorage(const std::vector<std::pair<std::u16string, std::u16string>>& streamNames,
                              std::vector<simhost::NamedStream> streams = {},
                              simhost::ByteOrder order = simhost::ByteOrder::Little);

// A model's file data.
sim::ModelFile FileAt(std::u16string path, std::u16string device, std::u16string host, int version);

// The settings of a transfer that needs no geometry.
simhost::SettingsValues NoGeometry();

class PlugInTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Initialize with the settings; the output file is out.json in the drive root.
  HRESULT Initialize(const simhost::SettingsValues& settings = NoGeometry());
  // A part with one block, shown in the current window.
  sim::Model& ShowPart(std::u16string name = u"bracket");
  // GetAssembly of the current model (no document name, no input storage).
  HRESULT TransferCurrent(IUnknown* input = nullptr) { return plugIn->GetAssembly(nullptr, input); }

  // The events, each as one line: "begin <document>", "end", "progress
  // <total> <phase>", "warning <text>", "error <key>" (the key whose text it is).
  std::vector<std::string> Events() const;
  // Only the events of one kind, in the same form.
  std::vector<std::string> Events(simhost::EventRecord::Type type) const;
  void ClearEvents() { host.Data().events.clear(); }
  // The messages the session showed, each as its key and, when it has one,
  // its argument after a space.
  std::vector<std::string> CreoMessages() const;

  sim::Session& session() { return sim::Session::Get(); }
  sim::FailureInjector& creoFaults() { return sim::Session::Get().Failures(); }
  simhost::FaultPlan& hostFaults() { return host.Faults(); }
  // The next call of the host operation fails.
  void FailNextHostCall(const std::string& op, HRESULT hr = E_FAIL) {
    host.Faults().FailOnce(op, host.Faults().Calls(op) + 1, hr);
  }
  std::u16string OutputFile() const { return outputFile_; }

  simhost::Recorder host;
  ComPtr<CQXPlugInObject> plugIn;
  ComPtr<HostConnection> connection;

 private:
  std::string driveRoot_;
  std::u16string outputFile_;
};
