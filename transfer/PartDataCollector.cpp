/*
 * Prepares the transfer context for each part and tears it down. SetupPart first clears what the
 * previous part left. It then takes the plug-in's settings and derives the short name, instance
 * name, instance path and part key from the part's name. Under old stamps it also makes the
 * "OldPartName:" property, which NameHostPart later gives to its target. Reset empties the
 * per-body look-up maps and then hands their shared arena back in one go.
 */
#include "transfer/PartDataCollector.h"

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostPropertySet.h"
#include "host/IOrvBSTRColl.h"
#include "model/ComponentQueue.h"
#include "platform/ClassRegistry.h"
#include "platform/VariantHolder.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// The text of name before its first "[" (all of it when there is none).
std::u16string_view BeforeBracket(std::u16string_view name) { return name.substr(0, name.find(u'[')); }

// The text between the first "[" and the next "]" (or the end) when at least
// two characters follow the "["; otherwise the whole name.
std::u16string_view InstanceNameOf(std::u16string_view name) {
  const std::size_t open = name.find(u'[');
  // For "Bolt[A1]" the "[" is at 4 and three characters follow it, so the result is "A1". For
  // "Bolt[A" only one character follows, so the whole name comes back.
  if (open == std::u16string_view::npos || name.size() - open - 1 < 2) return name;
  const std::u16string_view rest = name.substr(open + 1);
  return rest.substr(0, rest.find(u']'));
}

// The path appears twice. For path "P" and short name "N" the key is "P@#$%=NP".
std::u16string JoinedKey(std::u16string_view path, std::u16string_view shortName) {
  std::u16string key(path);
  key += PartDataCollector::kKeyJoin;
  key += shortName;
  key += path;
  return key;
}

}  // namespace

PartDataCollector::~PartDataCollector() {
  Reset();
  namedSelections.clear();
  facePieces.clear();
}

HRESULT PartDataCollector::SetupPart(ProMdl setupModel, int setupMode, std::u16string_view name,
                                     CQXPlugInObject* setupPlugIn, HostModel* setupHostModel,
                                     int setupGeometryMode, int setupIsAssembly, std::u16string_view oldName) {
  partKey.Empty();
  shortName.Empty();
  instancePath.Empty();
  // A property or list left from the part before must never reach this one.
  oldNameProperty.Reset();
  namedSelections.clear();
  quiltBodies.clear();
  shellBodies.clear();
  curveBodies.clear();
  noBody = 1;
  if (!name.empty()) {
    fullName = BstrHolder(name);
    shortName = BstrHolder(BeforeBracket(name));
  }

  plugIn = setupPlugIn;
  geometryMode = setupGeometryMode;
  model = setupModel;
  mode = setupMode;
  hostModel = setupHostModel;
  decomposeFailed = 0;
  splitDisjoint = setupPlugIn && setupPlugIn->GetSplitDisjointBodies() != 0 ? 1 : 0;
  evaluatorTessellation = setupPlugIn ? setupPlugIn->GetEvaluatorTessellation() : 0;

  instanceName = BstrHolder(InstanceNameOf(name));
  // Runs after the new model and modes are set, so the maps start empty for this part.
  Reset();

  // Mode 2 takes the short name as the path; other modes take the head component's path. When that
  // is empty, the path falls back to the name from its first "[" on, bracket included.
  if (mode == 2) {
    instancePath = shortName;
  } else {
    instancePath = BstrHolder(QueueHeadComponentPath());
  }
  if (instancePath.Length() == 0) {
    const std::size_t open = name.find(u'[');
    if (open != std::u16string_view::npos) instancePath = BstrHolder(name.substr(open));
  }

  // Three cases. Old stamps, outside an assembly, give the joined key and the old-name property.
  // Mode 1, outside an assembly, gives the joined key alone. Otherwise, including the placeholder
  // entry, path and key both become the short name.
  const bool placeholder = instancePath == kPlaceholderEntry;
  const bool oldStamps = stampDate < kCurrentStampDate || stampVersion < kCurrentStampVersion;
  if (oldStamps && !placeholder && setupIsAssembly == 0) {
    partKey = BstrHolder(JoinedKey(instancePath.View(), shortName.View()));
    MakeOldNameProperty(oldName);
  } else if (!placeholder && mode == 1 && setupIsAssembly == 0) {
    partKey = BstrHolder(JoinedKey(instancePath.View(), shortName.View()));
  } else {
    instancePath = shortName;
    partKey = shortName;
  }

  excludedIds.clear();
  vertexKeyBase = kVertexKeyBase;
  bodyEntity.Reset();
  faceEntity.Reset();
  edgeEntity.Reset();
  currentSurfaceId = 0;
  currentSurface = nullptr;
  currentSurfaceType = -3;
  currentEdgeId = 0;
  currentEdge = nullptr;
  currentEdgeType = -1;

  if (setupPlugIn) {
    itemNameSelections = setupPlugIn->GetItemNameSelections();
    layerSelections = setupPlugIn->GetLayerSelections();
    itemNameFilter = setupPlugIn->GetItemNameFilter();
    layerFilter = setupPlugIn->GetLayerFilter();
    analysis2D = setupPlugIn->GetAnalysis2D();
  }
  isAssembly = setupIsAssembly;

  CollectLayers();
  // The result of CollectLayers is not passed on.
  return S_FALSE;
}

void PartDataCollector::MakeOldNameProperty(std::u16string_view oldName) {
  ComPtr<IOrvBSTRColl> names;
  if (FAILED(OrvAtlCoCreateInstance(CLSID_OrvBSTRColl, nullptr, CLSCTX_INPROC_SERVER, names)) || !names) return;
  // The collection's first string is the old name (or the short name when none is given) followed
  // by the path. The second is the part key.
  std::u16string first(oldName.empty() ? shortName.View() : oldName);
  first += instancePath.View();
  names->Add(BstrHolder(first));
  names->Add(partKey);

  ComPtr<HostPropertySet> properties;
  if (FAILED(Orv::Corelink::CoCreateInstance(CLSID_HostPropertySet, nullptr, CLSCTX_ALL,
                                             IidOf<HostPropertySet>(), properties.PutVoid())) ||
      !properties) {
    return;
  }
  properties->CreateProperty(0, BstrHolder(u"OldPartName:"), 0, oldNameProperty.Put());
  // OldScheme depends only on this property. If either creation fails, entity keys follow the new
  // scheme even though partKey is joined.
  if (oldNameProperty) oldNameProperty->SetValue(VariantHolder(static_cast<IDispatch*>(names.Get())));
}

HRESULT PartDataCollector::NameHostPart(HostPart* part, HostAssemblyPart* target, int isPart) {
  if (!part) return E_POINTER;
  if (oldNameProperty && target) {
    ComPtr<IUnknown> result;
    target->SetPropertySet(oldNameProperty.Get(), result.Put());
  }
  if (isPart == 1) {
    instancePath = shortName;
    return part->SetName(shortName);
  }
  // For anything but a part, the key is rebuilt from the path as it now stands.
  partKey = BstrHolder(JoinedKey(instancePath.View(), shortName.View()));
  return part->SetName(partKey);
}

void PartDataCollector::Reset() {
  lostEntity = S_OK;
  facePieces.clear();
  // The running numbers name the faces of the body just sent only: a later
  // layer visit must find none of them, as it finds no host face.
  curveNumbers.clear();
  // The look-up maps give back their buckets as well as their nodes, so that
  // their memory can go back as a whole.
  EmptyLookupMap(hostFaces);
  EmptyLookupMap(hostEdges);
  EmptyLookupMap(vertexMap);
  EmptyLookupMap(referenceNumbers);
  EmptyLookupMap(referenceMap);
  // Must come after every map above has let go of its nodes and buckets, since the arena's blocks
  // go back as a whole.
  lookupMemory.Release();
}

bool PartDataCollector::IsModelExcluded() const {
  ProModelitem item;
  // When the model's item can't be had, the model counts as not excluded.
  if (ProMdlToModelitem(model, &item) != PRO_TK_NO_ERROR) return false;
  return excludedIds.count(item.id) != 0;
}
