// The module as the CAD program and the host meet it: loaded as a shared
// library, started through its TOOLKIT entry, found by the host in its
// plug-in registry and called late-bound, created by the host itself through
// the exported class factory, and ended through its TOOLKIT end entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/ClassIds.h"
#include "host/HostPlugInEntry.h"
#include "host/HostPlugInList.h"
#include "host/HostPluginRegistry.h"
#include "host/IPmCADController.h"
#include "host/IPmPlugIn.h"
#include "platform/BstrHolder.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Library.h"
#include "platform/PathMapping.h"
#include "platform/Registry.h"
#include "platform/TaskMemory.h"
#include "platform/TextConversion.h"
#include "platform/VariantHolder.h"
#include "plugin/ModuleExports.h"
#include "plugin/ToolkitEntries.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/creo/FeatureSolid.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"
#include "sim/host/Recorder.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

// Fixture that gives each test a fresh temporary drive root, an install tree of placeholder
// libraries, a controlled environment, a reset session and an empty registry hive; TearDown undoes
// the hive, the environment and the folder.
class ModuleLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeUniqueTempFolder("qx-module-");
    platform::SetDriveRoot(root_.string());
    // The platform's install: its libraries as stand-in files.
    const std::filesystem::path bin = root_ / "C" / "Orvex" / "v182" / "zunit" / "Bin" / "winx64";
    // The install tree is made under root_/"C", the drive root set just above, so that the install
    // root named by TLX_ROOT182 points into this temporary folder.
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(root_ / "C" / "Orvex" / "v182" / "commonfiles");
    for (const char* library :
         {"Corelink.182.dll", "xerces-c_3_1.dll", "XalanMessages_1_11.dll", "Xalan-C_1_11.dll", "OrvXML.dll"})
      std::ofstream(bin / library) << "stand-in";
    // These variables are held unset for the test's length, so the later check that ORVEX_SYSDIR
    // reads winx64 shows that the module's start set it.
    for (const char16_t* name : {u"ORVEX_SYSDIR", u"ORVEX182_DIR", u"ORV_CONFIG_ENABLE", u"ORV_CREO_USE_OLD_MENU"})
      environment_.push_back(std::make_unique<platform::ScopedEnv>(name, std::nullopt));
    environment_.push_back(std::make_unique<platform::ScopedEnv>(u"TLX_ROOT182", u"C:\\Orvex\\v182"));
    environment_.push_back(std::make_unique<platform::ScopedEnv>(u"PATH", u"/usr/bin:/bin"));
    // The session and the hive are reset so that neither the models shown nor the plug-ins
    // registered by an earlier test carry over.
    sim::Session::Reset();
    platform::RegistryHive::Clear();
  }
  void TearDown() override {
    platform::RegistryHive::Clear();
    // Clearing the holders ends their scoped variables before the temporary folder is removed.
    environment_.clear();
    std::filesystem::remove_all(root_);
  }

  // Casts an exported symbol to the given function type; the result is null when the module lacks
  // the name, which each test asserts before any call.
  template <class F>
  static F Entry(HMODULE module, const char* name) {
    return reinterpret_cast<F>(GetProcAddress(module, name));
  }
  // Takes name by value because GetIDsOfNames wants a writable LPOLESTR, which data() of the copy
  // gives.
  static HRESULT IdOf(IDispatch* object, std::u16string name, DISPID* id) {
    LPOLESTR names[] = {name.data()};
    return object->GetIDsOfNames(GUID_NULL, names, 1, 0, id);
  }

  std::filesystem::path root_;
  std::vector<std::unique_ptr<platform::ScopedEnv>> environment_;
};

TEST_F(ModuleLoadTest, TheCadProgramStartsTheModuleAndTheHostUsesIt) {
  // The Recorder plays the host: it keeps the saves, connections, released processes and plug-ins
  // that the module reports, which are read back at the end.
  simhost::Recorder host;
  sim::Model& part = sim::ModelBuilder::Part(u"block")
                         .Feature(u"BASE", sim::kFeatureProtrusion, sim::FeatureBox({.length = 10, .width = 20, .height = 5}))
                         .Build();
  // The part is shown before the module starts, so that GetAssembly has a model to transfer, found
  // afterwards as block through FindPart.
  sim::Session::Get().Show(part);

  const std::u16string file = platform::ToUtf16(QX_MODULE_FILE);
  const HMODULE module = LoadLibraryW(file.c_str());
  ASSERT_NE(module, nullptr) << QX_MODULE_FILE;
  const auto start = Entry<UserInitializeFunction>(module, "user_initialize_plus");
  const auto end = Entry<UserTerminateFunction>(module, "user_terminate_plus");
  ASSERT_TRUE(start && end);
  // Nothing else of the module is visible.
  EXPECT_EQ(GetProcAddress(module, "CreoApplicationStart"), nullptr);

  // The entry takes char* arguments, so argv points into writable string buffers.
  std::string program = "creo", mode = "-g:no_graphics";
  char* argv[] = {program.data(), mode.data()};
  // A return of 0 means that the module started; by then it must have set the system directory and
  // registered five commands and a single ribbon file.
  ASSERT_EQ(start(2, argv, "18.2", "2017"), 0);
  EXPECT_EQ(platform::GetEnv(u"ORVEX_SYSDIR"), u"winx64");
  EXPECT_EQ(sim::Session::Get().Commands().size(), 5u);
  EXPECT_EQ(sim::Session::Get().RibbonFiles(), std::vector<std::u16string>{u"KV182ToolkitRibbonUI.rbn"});

  // The host lists the registered plug-ins and calls the one of the CAD program.
  ComPtr<HostPluginRegistry> registry;
  ASSERT_EQ(CoCreateInstance(CLSID_HostPluginRegistry, nullptr, CLSCTX_ALL, IID_HostPluginRegistry,
                             registry.PutVoid()),
            S_OK);
  ComPtr<HostPlugInList> list;
  ASSERT_EQ(registry->GetPlugIns(list.Put()), S_OK);
  LONG count = 0;
  ASSERT_EQ(list->GetCount(&count), S_OK);
  // Starting must register exactly one plug-in, named ProEngineer; host.PlugIn() then gives the
  // object that the host calls.
  ASSERT_EQ(count, 1);
  ComPtr<HostPlugInEntry> entry;
  ASSERT_EQ(list->GetItem(1, entry.Put()), S_OK);
  BstrHolder name;
  ASSERT_EQ(entry->GetName(name.Put()), S_OK);
  EXPECT_EQ(name.View(), u"ProEngineer");
  ComPtr<IPmPlugIn> plugIn = host.PlugIn();
  ASSERT_TRUE(plugIn);

  // Late-bound, as a scripting host calls it: Initialize, then GetAssembly.
  simhost::Initialize2 init;
  init.outputFile = u"C:\\out.json";
  init.settings.geometryMode = 3;
  ComPtr<IStorage> storage =
      simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(init, simhost::ByteOrder::Little)}});
  DISPID id = 0;
  ASSERT_EQ(IdOf(plugIn.Get(), u"Initialize", &id), S_OK);
  VariantHolder args[2];
  // DISPPARAMS lists arguments in reverse order, so args[0] is Initialize's second argument, the
  // storage holding the written Initialize2, and args[1] is its first, passed as null; the AddRef
  // gives the holder a reference of its own.
  args[0].vt = VT_UNKNOWN;  // the last argument first
  args[0].punkVal = storage.Get();
  storage->AddRef();
  args[1].vt = VT_UNKNOWN;
  args[1].punkVal = nullptr;
  DISPPARAMS params{args, nullptr, 2, 0};
  EXPECT_EQ(plugIn->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  // The name is asked for in lower case, so the plug-in's name lookup must ignore case.
  ASSERT_EQ(IdOf(plugIn.Get(), u"getassembly", &id), S_OK);
  VariantHolder transfer[2];
  transfer[0].vt = VT_UNKNOWN;
  transfer[0].punkVal = nullptr;
  transfer[1].vt = VT_BSTR;
  transfer[1].bstrVal = nullptr;
  DISPPARAMS transferParams{transfer, nullptr, 2, 0};
  EXPECT_EQ(plugIn->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &transferParams, nullptr, nullptr, nullptr), S_OK);
  // Success must leave at least one save, and a part named block, with the recorder.
  ASSERT_FALSE(host.Data().saves.empty());
  EXPECT_NE(host.FindPart(u"block"), nullptr);

  // The CAD program ends the application: the host hears that it is gone.
  plugIn = nullptr;
  // The test's plug-in reference is released before the end entry runs; afterwards the host must
  // record the connection as disconnected, one released process and no plug-ins left.
  end();
  EXPECT_TRUE(host.Data().connections.at(0).disconnected);
  EXPECT_EQ(host.Data().releasedProcesses.size(), 1u);
  EXPECT_TRUE(host.Data().plugIns.empty());
}

// The other way in: the host creates the class by its ProgID, and the controller must launch the
// CAD program and wait until its plug-in registers.
TEST_F(ModuleLoadTest, AHostThatCreatesTheClassStartsTheCadProgram) {
  simhost::Recorder host;
  const std::u16string file = platform::ToUtf16(QX_MODULE_FILE);
  const HMODULE module = LoadLibraryW(file.c_str());
  ASSERT_NE(module, nullptr);
  const auto listCoClasses = Entry<DllRegisteredCoClassesFunction>(module, "DllRegisteredCoClasses");
  const auto getClassObject = Entry<DllGetClassObjectFunction>(module, "DllGetClassObject");
  ASSERT_TRUE(listCoClasses && getClassObject);

  // The runtime registers what the module lists, with the module's factory.
  ULONG count = 0;
  BSTR* progIds = nullptr;
  CLSID** classIds = nullptr;
  // The module allocates the returned arrays; the strings are freed with SysFreeString, and the
  // class ids and both arrays with the task allocator.
  ASSERT_EQ(listCoClasses(&count, &progIds, &classIds), S_OK);
  ASSERT_EQ(count, 1u);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(getClassObject(*classIds[0], IID_IClassFactory, factory.PutVoid()), S_OK);
  // Registering the module's factory under its ProgID lets CLSIDFromProgID and CoCreateInstance
  // find the class, as the runtime would.
  platform::ClassRegistry::Register(*classIds[0], factory.Get(), progIds[0]);
  CLSID byProgId{};
  EXPECT_EQ(CLSIDFromProgID(u"QXPlugInPE.QXPlugInObject.182", &byProgId), S_OK);
  SysFreeString(progIds[0]);
  OrvCoTaskMemFree(classIds[0]);
  OrvCoTaskMemFree(progIds);
  OrvCoTaskMemFree(classIds);

  ComPtr<IPmCADController> controller;
  ASSERT_EQ(CoCreateInstance(byProgId, nullptr, CLSCTX_INPROC_SERVER, IID_IPmCADController, controller.PutVoid()),
            S_OK);
  platform::RegistryHive::SetString(u"SOFTWARE\\ORVEX, Inc.\\v182\\CADIntegration\\PlugIns\\ProEngineer", u"ProgId",
                                    u"QXPlugInPE.QXPlugInObject.182");
  // The launch command is \bin\true, which exits at once; the manual clock keeps the launch's
  // waiting off real time.
  platform::ScopedEnv command(u"PROE_START_CMD182", u"\\bin\\true");
  platform::UseManualClock();
  // The started program registers its plug-in while the host waits.
  host.Faults().OnCall("HostPluginRegistry::GetPlugIns", 5, [&] { host.AddPlugInEntry(u"ProEngineer", 99); });
  // The fault hook adds the ProEngineer entry only on the fifth GetPlugIns call, so the launch
  // must keep asking the registry until it is there, exactly five times.
  EXPECT_EQ(controller->LaunchCADWithFile(BstrHolder(u"C:\\m\\block.prt").Get(), 0), S_OK);
  EXPECT_EQ(host.Faults().Calls("HostPluginRegistry::GetPlugIns"), 5);
  // The real clock is restored and the class unregistered, so later tests see neither.
  platform::UseRealClock();
  controller = nullptr;
  platform::ClassRegistry::Unregister(byProgId);
}

}  // namespace
