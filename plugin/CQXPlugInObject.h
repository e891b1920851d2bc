// The plug-in object: the one component object through which the host drives
// the module (IPmPlugIn), and at the same time the session record of a
// transfer. It holds the host objects of the session, the settings copied
// at Initialize with the key filters built from them, the transfer context,
// the progress state and the maps a transfer fills; the transfer code of
// every folder reads the record through the accessors below.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "creo/Toolkit.h"
#include "host/HostAssemblyPart.h"
#include "host/HostConnection.h"
#include "host/HostMatrix4.h"
#include "host/HostModel.h"
#include "host/HostPart.h"
#include "host/HostSettings.h"
#include "host/IPmCADController.h"
#include "host/IPmPlugIn.h"
#include "platform/BstrCompare.h"
#include "platform/BstrHolder.h"
#include "platform/ComObject.h"
#include "platform/Storage.h"
#include "plugin/DebugLogger.h"
#include "plugin/IOrvDispatchImpl.h"
#include "model/ComponentWalkRecord.h"
#include "plugin/KeyFilter.h"
#include "transfer/PartDataCollector.h"

// A component that an assembly feature intersects: its path and the flag
// that came with it.
struct ComponentRecord {
  ProAsmcomppath path;
  int flag = 0;
};

class CQXPlugInObject
    : public platform::ComObject<CQXPlugInObject, IOrvDispatchImpl<IPmPlugIn>, IOrvDispatchImpl<IPmCADController>> {
 public:
  // Body kinds of the settings, or-ed.
  static constexpr int kSolidBodies = 8;
  static constexpr int kSurfaceBodies = 4;
  static constexpr int kLineBodies = 2;
  // Regeneration flags: in the CAD program's simulation mode none, else no resolve mode.
  static constexpr int kRegenSimulationFlags = PRO_REGEN_NO_FLAGS;
  static constexpr int kRegenFlags = PRO_REGEN_NO_RESOLVE_MODE;

  using BstrMap = std::map<std::u16string, std::u16string, platform::BstrLess>;
  using BstrMultimap = std::multimap<std::u16string, std::u16string, platform::BstrLess>;

  CQXPlugInObject();
  ~CQXPlugInObject() override;

  // Construction as the class factory does it: the object, then its
  // settings object; a failure there destroys the object.
  static HRESULT Create(ComPtr<CQXPlugInObject>* object);
  HRESULT CreateSettings();

  // IPmPlugIn.
  HRESULT Initialize(IUnknown* piOtherPM, IUnknown* piInitStream) override;
  HRESULT Terminate() override;
  HRESULT GetAssembly(BSTR bsDocName, IUnknown* piInputStream) override;
  HRESULT ActiveDocument(BSTR* pbDocName) override;
  HRESULT IsAlive(LONG* alive) override;
  HRESULT SelectiveUpdate(BSTR bsDocName, IUnknown* piPartName, IUnknown* piInputStream) override;
  HRESULT ProcessId(ULONG* processId) override;
  HRESULT ConvertAssembly(BSTR bsDocName, eOutputFileType file, BSTR* bsOutputFile) override;
  HRESULT Cancel() override;

  // IPmCADController: an object the host created in its own process starts
  // the CAD program for it.
  HRESULT LaunchCAD(LONG unused) override;
  HRESULT CADControllerNoOp() override;
  HRESULT CADControllerQuery(LONG* value) override;
  HRESULT LaunchCADWithFile(BSTR document, LONG unused) override;
  HRESULT CADControllerNotImpl(LONG unused) override;
  // Starts the CAD program (with the document when given) and waits until
  // its plug-in object is registered with the host.
  HRESULT StartCreo(int unused, const OLECHAR* document);

  // Session set-up.
  HRESULT EnsureHostModel();
  void SetHostConnection(ComPtr<HostConnection> connection) { m_spHostConnection = std::move(connection); }
  void SetKillProcessAtEnd(int kill) { m_killProcessAtEnd = kill; }

  // Reporting: message keys become the host model's texts, sent to the host connection.
  void ReportProgress(unsigned int phase);
  void ReportError(std::u16string_view key);
  void ReportWarning(std::u16string_view prefix, std::u16string_view key);
  // Takes the text over (it is freed here).
  void SetPhaseMessage(BSTR text);
  void SetBasePercent(unsigned int percent) { m_basePercent = percent; }
  // The host model's text of a key; empty without a host model.
  BstrHolder MessageText(std::u16string_view key) const;

  // The transfer road.
  HRESULT GetAssemblyBody(BSTR bsDocName, IUnknown* piInputStream);
  HRESULT ProcessModel();
  HRESULT ProcessPart();
  HRESULT ProcessPartBodies(HostAssemblyPart* createdPart, HostPart** geometryPart);
  HRESULT CountComponents();
  HRESULT ProcessAssembly();
  void ClearComponentRecords();
  // Empties what an assembly walk fills: the component records and maps,
  // the queues, the named-part map, and the sub-assembly parts when
  // parameters are not transferred.
  void ClearAssemblyWalk();
  // Steps of the assembly driver: on a refresh, the stored values of the
  // assembly and its components written back, the regeneration and the
  // count again; with smart update, the record pass.
  HRESULT RefreshAssembly(ComponentWalkRecord& record, int regenerationFlags);
  void RecordComponentTransforms(ComponentWalkRecord& record);
  // The summed area of the model's quilt surfaces (0 outside geometry mode
  // 0), and the visit step that adds one surface's.
  double QuiltArea(ProMdl model);
  ProError AddSurfaceArea(ProSurface surface);
  // Regenerates the solid by the one regeneration rule (retries, warnings, errors).
  HRESULT RegenerateModel(ProSolid solid, int flags);
  // The regeneration flags for this session.
  static int RegenerationFlags();

  // Storage access.
  HRESULT AttachStorage(IUnknown* storage);
  HRESULT ReadStreamNames();
  // Empties the "StreamNames" map.
  void ClearStreamNames();
  HRESULT LookUpPartStream(std::u16string_view name, BSTR* streamName, int flag);

  // The CAD program's options that a transfer touches.
  int SaveRegenFailureHandling();
  int RestoreRegenFailureHandling();

  // Parameter and dimension targets.
  HRESULT SetGeometryTarget(HostPart* part);
  HRESULT SetPartTarget(ProMdl model, HostAssemblyPart* part);
  int VisitParametersAndDimensions(ProMdl model);
  // The visit actions: one parameter or dimension to the target (0 goes on;
  // a parameter that no host parameter can be made for ends its visit).
  ProError TransferParameter(ProParameter* parameter, ProError status);
  ProError TransferDimension(ProDimension* dimension, ProError status);
  // Whether a parameter or dimension name passes the parameter key filter.
  bool PassesParameterNameTest(std::u16string_view name) const;

  // Model opening and naming.
  HRESULT OpenNamedModel(std::u16string_view docName);
  // One parameter of the opened model: a stored named selection joins
  // m_namedSelections, keyed by its item id and component path (always 0).
  ProError CollectNamedSelectionParameter(ProParameter* parameter);
  HRESULT BuildActiveDocName(BSTR* name);

  // Component paths and transforms. The entry is a component entry in narrow
  // text ("bolt[12,7]"); an entry without ids names the root. The model name
  // is not needed: the entry holds the path. E_FAIL when the path is refused
  // (more ids than an assembly has levels among them).
  HRESULT ComponentPathFromName(std::string_view entry, std::string_view modelName, ProAsmcomppath* path);
  // The transform into the root of the component that the ComponentQueue's
  // first entry names (the identity for the root model itself).
  HRESULT ComponentTransform(ProMdl model, HostMatrix4** matrix);

  // Model data of the part road.
  // The material of the visit model: its document on the current host part
  // (once per material and transfer), a link to it on every body of the part.
  HRESULT ReadMaterials(HostPart* part);
  // The visit model's coordinate systems to the current host part; E_FAIL
  // when the visit fails.
  HRESULT VisitCoordinateSystems();
  // The visit actions: one coordinate system, one datum point of the root
  // model (each 0: the visit goes on).
  ProError TransferCoordinateSystem(ProCsys csys, ProError status);
  ProError TransferWorkPoint(ProGeomitem* item, ProError status);

  // Accessors.
  // The host cancelled this transfer (until the next one starts).
  bool IsCancelled() const { return m_pCollector && m_pCollector->IsAborted(); }
  ProMdl GetCurrentModel() const { return m_currentModel; }
  ProMdl GetVisitModel() const { return m_visitModel; }
  HRESULT SetVisitModel(ProMdl model) {
    m_visitModel = model;
    return S_OK;
  }
  ProMdl GetRootModel() const { return m_rootModel; }
  BSTR GetModelName() const { return CopyBstr(m_bsDocName); }
  BSTR GetStoredPartName() const { return CopyBstr(m_bsStoredPartName); }
  BSTR GetExpectedLengthUnit() const { return CopyBstr(m_bsLengthUnit); }
  IStorage* GetStorage() const { return m_spStorage.Get(); }
  DebugLogger* GetLogger() const { return m_pLogger.get(); }
  HostPart* GetPointTarget() const { return m_pPointTarget.Get(); }
  HRESULT SetPointTarget(HostPart* part) {
    m_pPointTarget = part;
    return S_OK;
  }
  HostPart* GetGeometryTarget() const { return m_pGeometryTarget.Get(); }
  HostAssemblyPart* GetPartTarget() const { return m_pPartTarget.Get(); }
  HostAssemblyPart* GetCurrentHostPart() const { return m_pCurrentHostPart.Get(); }
  HostModel* GetHostModel() const { return m_pHostModel.Get(); }
  HostConnection* GetHostConnection() const { return m_spHostConnection.Get(); }
  // With an added reference.
  IUnknown* GetSelectivePartName() const;
  int IsSelectiveUpdate() const { return m_selectiveUpdate; }
  unsigned int GetPartsTotal() const { return m_partsTotal; }
  void SetPartsTotal(unsigned int total) { m_partsTotal = total; }
  unsigned int GetPartsDone() const { return m_partsDone; }
  void IncrementPartsDone() { ++m_partsDone; }
  unsigned int GetBasePercent() const { return m_basePercent; }
  const BstrHolder& GetPhaseText() const { return m_bsPhaseText; }
  void SetRefreshFlag(int flag) { m_refreshFlag = flag; }
  int GetRefreshFlag() const { return m_refreshFlag; }
  void SetNoValidBodyFlag(int flag) { m_noValidBody = flag; }
  int GetNoValidBodyFlag() const { return m_noValidBody; }
  int GetTransferFlag() const { return m_transferFlag; }
  void SetTransferFlag() { m_transferFlag = 1; }
  int GetUnitSystemIndex() const { return m_unitSystemIndex; }
  int GetKillProcessAtEnd() const { return m_killProcessAtEnd; }
  std::vector<ComponentRecord>* GetComponentRecords() { return &m_componentRecords; }
  std::map<std::u16string, ComPtr<HostPart>>* GetNamedPartMap() { return &m_namedPartMap; }
  std::map<std::u16string, int>* GetComponentRecordMap() { return &m_componentRecordMap; }
  std::map<std::u16string, int>* GetComponentNameMap() { return &m_componentNameMap; }
  // Stored named selections of the model being transferred: item id + ":" +
  // instance name -> selection name.
  BstrMultimap* GetNamedSelections() { return &m_namedSelections; }
  BstrMap* GetMaterials() { return &m_materials; }
  const BstrMap& GetStreamNames() const { return m_streamNames; }
  const BstrHolder& GetOutputFile() const { return m_bsOutputFile; }
  const KeyFilter* GetParameterFilter() const { return m_pParameterFilter.get(); }
  const KeyFilter* GetItemNameFilter() const { return m_pItemNameFilter.get(); }
  const KeyFilter* GetLayerFilter() const { return m_pLayerFilter.get(); }
  const KeyFilter* GetCsysFilter() const { return m_pCsysFilter.get(); }
  PartDataCollector* GetCollector() const { return m_pCollector.get(); }
  // Writes a model handle into the first field (the model) of a transfer context.
  static void CopyHandle(PartDataCollector* collector, ProMdl model) { collector->model = model; }

  // Settings.
  int GetBodyKindFlags() const { return m_bodyKinds; }
  int GetMixedBodyChoice() const { return m_mixedBodyChoice; }
  int GetAnalysis2D() const { return m_analysis2D; }
  int GetParameterLevel() const { return m_parameterLevel; }
  int GetTransferParameters() const { return m_transferParameters; }
  int GetItemNameSelections() const { return m_itemNameSelections; }
  int GetLayerSelections() const { return m_layerSelections; }
  int GetTransferMaterials() const { return m_transferMaterials; }
  int GetSmartUpdate() const { return m_smartUpdate; }
  int GetTransferCoordinateSystems() const { return m_transferCsys; }
  int GetTransferWorkPoints() const { return m_transferWorkPoints; }
  int GetShareInstanceGeometry() const { return m_shareInstanceGeometry; }
  int GetSplitDisjointBodies() const { return m_splitDisjointBodies; }
  int GetEvaluatorTessellation() const { return m_evaluatorTessellation; }
  int GetSplineFaceKind() const { return m_splineFaceKind; }
  int GetGeometryMode() const { return m_geometryMode; }

 private:
  // Tests read and set the record's fields through this.
  friend struct PlugInRecordAccess;

  static BSTR CopyBstr(const BstrHolder& text);
  // Rebuilds m_streamPaths from m_streamNames.
  void IndexStreamPaths();
  // Reads the settings object's getters into the record and builds the filters.
  void ReadSettings();
  // Steps 1 to 8 of a transfer body: the model, the storage, the transfer
  // itself and its end; the result before the output file is saved.
  HRESULT TransferDocument(BSTR bsDocName, IUnknown* piInputStream);
  // Sends a progress event at once, outside the 2-second rule.
  void SendProgressNow(unsigned int total, unsigned int phase);
  void SetPhaseFromKey(std::u16string_view key);
  // Resets, deletes and drops the transfer context.
  void DropCollector();
  // What a transfer holds only for its own time.
  void EndTransfer();
  // The assembly's unit-system index and length unit.
  void ReadAssemblyUnits();

  std::unique_ptr<PartDataCollector> m_pCollector;
  ProMdl m_rootModel = nullptr;
  ProMdl m_currentModel = nullptr;
  ProMdl m_visitModel = nullptr;
  BstrHolder m_bsDocName;
  ComPtr<IStorage> m_spStorage;
  ComPtr<HostModel> m_pHostModel;
  ComPtr<IUnknown> m_spOtherPM;
  // The host parts of one transfer, released at its end.
  ComPtr<HostPart> m_pGeometryTarget;
  ComPtr<HostAssemblyPart> m_pPartTarget;
  int m_unitSystemIndex = 0;
  ComPtr<HostAssemblyPart> m_pCurrentHostPart;
  ComPtr<HostPart> m_pPointTarget;
  unsigned int m_basePercent = 0;
  BstrHolder m_bsPhaseText;
  unsigned int m_partsTotal = 0;
  unsigned int m_partsDone = 0;
  int m_refreshFlag = 0;
  int m_noValidBody = 0;
  BstrMap m_materials;
  BstrMultimap m_namedSelections;
  std::map<std::u16string, ComPtr<HostPart>> m_namedPartMap;
  std::vector<ComponentRecord> m_componentRecords;
  double m_quiltAreaTotal = 0;
  std::map<std::u16string, int> m_componentRecordMap;
  std::map<std::u16string, int> m_componentNameMap;
  int m_splineFaceKind = 0;
  int m_bodyKinds = kSolidBodies;
  int m_mixedBodyChoice = 0;
  int m_analysis2D = 0;
  std::unique_ptr<KeyFilter> m_pParameterFilter;
  std::unique_ptr<KeyFilter> m_pItemNameFilter;
  std::unique_ptr<KeyFilter> m_pLayerFilter;
  std::unique_ptr<KeyFilter> m_pCsysFilter;
  int m_killProcessAtEnd = 0;
  BstrHolder m_bsStoredPartName;
  BstrHolder m_bsLengthUnit;
  int m_parameterLevel = 0;
  int m_transferParameters = 0;
  int m_itemNameSelections = 0;
  int m_layerSelections = 0;
  int m_transferMaterials = 0;
  int m_smartUpdate = 0;
  int m_transferCsys = 0;
  int m_transferWorkPoints = 0;
  int m_shareInstanceGeometry = 0;
  int m_splitDisjointBodies = 0;
  int m_evaluatorTessellation = 0;
  int m_selectiveUpdate = 0;
  ComPtr<IUnknown> m_spSelectivePartName;
  BstrMap m_streamNames;
  // The keys of m_streamNames by the component path they hold (from the "["
  // after their first unit to the "]" that closes it), the first key in the
  // map's order for each path: a component's stream under another model
  // name is found without a walk over every key.
  std::unordered_map<std::u16string, BstrMap::const_iterator> m_streamPaths;
  BstrHolder m_bsOutputFile;
  int m_transferFlag = 0;
  // Set by a cancel until the next transfer starts: the transfer context may
  // be gone by the time the cancel arrives (after the part's bodies).
  bool m_transferCancelled = false;
  int m_geometryMode = 0;
  ComPtr<HostConnection> m_spHostConnection;
  BstrHolder m_bsSavedRegenHandling;
  std::unique_ptr<DebugLogger> m_pLogger;
  ComPtr<HostSettings> m_spSettings;
};

// A copy of a storage's stream in memory, positioned at its start.
HRESULT OpenStreamCopy(IStorage* storage, const OLECHAR* name, IStream** stream);
// Points the CAD program's trail folder at the temporary folder; 0 or -1.
int SetTrailDirToTemp();
