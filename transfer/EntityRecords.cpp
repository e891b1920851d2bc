// The record creators: each makes one host entity through its geometry
// record (or, in a selection pass, only numbers the item), enters it in the
// transfer context's maps and gives it its reference key.
#include "plugin/CQXPlugInObject.h"
#include "transfer/HostEntityKind.h"
#include "transfer/IdStrings.h"
#include "transfer/PartDataCollector.h"
#include "transfer/SyntheticIds.h"

namespace {

// Uses the counter's current value, then advances it, so the first id of a class is built from 0.
std::uint32_t NextSyntheticId(std::int32_t& counter, std::uint32_t entityClass) { return SyntheticId(counter++, entityClass); }

// Entity classes of the facet modes' numbering.
constexpr int kFaceClass = 4;
// In the facet modes each body is registered under this class, and RegisterEntityId only advances
// the body counter for it.
constexpr int kBodyClass = 8;

}  // namespace

std::int32_t PartDataCollector::HostIdOf(HostEntity* entity) {
  LONG id = 0;
  // 0 stands for both a null entity and a failed id read, so all such entities share key 0 in
  // referenceNumbers.
  if (!entity || FAILED(entity->GetId(&id))) return 0;
  return id;
}

std::int32_t PartDataCollector::ModelItemId(ProMdl of) const {
  ProModelitem item;
  return ProMdlToModelitem(of, &item) == PRO_TK_NO_ERROR ? item.id : 0;
}

HRESULT PartDataCollector::CreateBody(LONG kind, HostGeometryBuilder* target, ProMdl bodyModel, EntityKey key,
                                      std::string_view fallback, HostEntity** body) {
  if (!body) return E_POINTER;
  *body = nullptr;
  if (!target) return E_FAIL;
  if (geometryMode != 0) RegisterEntityId(0, kBodyClass);
  ComPtr<HostEntity> made;
  const HRESULT hr = target->CreateEntity(kind, 0, nullptr, 0, nullptr, nullptr, made.Put());
  if (FAILED(hr)) return hr;
  if (!made) return E_FAIL;
  bodyEntity = made;
  const std::int32_t hostId = HostIdOf(made.Get());
  // Maps the body's host id to the model's item id, or to 0 when the model can't be turned into an
  // item.
  referenceNumbers[hostId] = ModelItemId(bodyModel);
  // When the key can't be sent, the body gets the plain fallback text as its reference bytes
  // instead.
  if (SendReference(made.Get(), hostId, std::move(key)) != S_OK) {
    Sent(made->SetReference(static_cast<LONG>(fallback.size()), reinterpret_cast<const BYTE*>(fallback.data())));
  }
  *body = made.Detach();
  return S_OK;
}

HRESULT PartDataCollector::CreateSolidBody(HostGeometryBuilder* target, ProMdl bodyModel, std::u16string_view suffix,
                                           HostEntity** body) {
  return CreateBody(entity_kind::kSolidBody, target, bodyModel, KeyOf(u"", suffix, u""), "Volume", body);
}

HRESULT PartDataCollector::CreateSheetBody(std::int32_t quiltId, HostGeometryBuilder* target, ProMdl bodyModel,
                                           HostEntity** body) {
  return CreateBody(entity_kind::kSheetBody, target, bodyModel, KeyOf(IdToString(quiltId), u"", u""), "Sheet", body);
}

void PartDataCollector::EnterEntity(HostEntity* entity, std::int32_t itemId, std::int32_t itemType, EntityKey key,
                                    HostEntityMap& byItem) {
  const std::int32_t hostId = HostIdOf(entity);
  // Named selections are keyed by host id here and are assigned only when item names or layers are
  // being selected.
  if (itemNameSelections == 1 || layerSelections == 1) {
    AssignNamedSelections(static_cast<std::uint32_t>(hostId), itemId, itemType);
  }
  referenceNumbers[hostId] = itemId;
  // try_emplace keeps the first entity entered for an item id; a later one for the same id still
  // gets its own reference number and key.
  byItem.try_emplace(itemId, ComPtr<HostEntity>(entity));
  SendReference(entity, hostId, std::move(key));
}

HRESULT PartDataCollector::CreateFaceRecord(HostGeometryBuilder* target, ProSurface surface,
                                            std::u16string_view suffix, HostEntity** face) {
  if (!face) return E_POINTER;
  *face = nullptr;
  int id = 0;
  if (ProSurfaceIdGet(surface, &id) != PRO_TK_NO_ERROR) return E_FAIL;
  // Caches the surface, its type (-3 when unreadable) and its id for the records that follow. If
  // ProSurfaceInit fails, the previous currentSurface stays in place.
  if (id != currentSurfaceId) {
    ProSurface current = nullptr;
    if (ProSurfaceInit(model, id, &current) == PRO_TK_NO_ERROR) currentSurface = current;
    if (ProSurfaceTypeGet(currentSurface, &currentSurfaceType) != PRO_TK_NO_ERROR) currentSurfaceType = -3;
    currentSurfaceId = id;
  }

  // A selection pass makes no face and leaves *face null. It only uses up the next synthetic face
  // id so named selections can be assigned under it.
  if (loopMode == 1) {
    const std::uint32_t synthetic = NextSyntheticId(faceCounter, kSyntheticFaceClass);
    if (itemNameSelections == 1 || layerSelections == 1) AssignNamedSelections(synthetic, id, PRO_ITEM_SURFACE);
    return S_OK;
  }

  // In the facet modes the face is numbered by RegisterEntityId, which also assigns its named
  // selections. Such a face is not stored as faceEntity and is not entered in hostFaces.
  if (geometryMode != 0) RegisterEntityId(id, kFaceClass);
  ComPtr<HostEntity> made;
  if (FAILED(MakeFaceRecord(target, currentSurface, made.Put())) || !made) return E_FAIL;
  // The facet modes' faces carry no key.
  if (geometryMode != 0) {
    *face = made.Detach();
    return S_OK;
  }

  faceEntity = made;
  // The suffix is used in the key only when disjoint bodies are split and the surface has more
  // than one contour, so the pieces of one surface can differ by suffix.
  const bool split = plugIn && plugIn->GetSplitDisjointBodies() != 0 && contourCount > 1;
  const std::u16string_view faceSuffix = split ? suffix : std::u16string_view();
  EnterEntity(made.Get(), id, PRO_ITEM_SURFACE, KeyOf(IdToString(id), faceSuffix, faceSuffix), hostFaces);
  *face = made.Detach();
  return S_OK;
}

HRESULT PartDataCollector::CreateEdgeRecord(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity) {
  if (!entity) return E_POINTER;
  *entity = nullptr;
  int id = 0;
  if (ProEdgeIdGet(edge, &id) != PRO_TK_NO_ERROR) return E_FAIL;

  // A selection pass returns S_OK with a null *entity; TransferEdge ignores the entity in that
  // pass.
  if (loopMode == 1) {
    const std::uint32_t synthetic = NextSyntheticId(edgeCounter, kSyntheticEdgeClass);
    if (itemNameSelections == 1 || layerSelections == 1) AssignNamedSelections(synthetic, id, PRO_ITEM_EDGE);
    return S_OK;
  }

  ComPtr<HostEntity> made;
  // MakeEdgeRecord works from the id and reinitialises the edge only if it differs from the cached
  // one.
  if (FAILED(MakeEdgeRecord(target, id, made.Put())) || !made) return E_FAIL;
  edgeEntity = made;
  EnterEntity(made.Get(), id, PRO_ITEM_EDGE, KeyOf(IdToString(id), u"", u""), hostEdges);
  *entity = made.Detach();
  return S_OK;
}

HRESULT PartDataCollector::CreateCurveRecord(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity) {
  if (!entity) return E_POINTER;
  *entity = nullptr;
  ComPtr<HostEntity> made;
  // Curves have no selection-pass branch. Their id is read after the record is made and stays 0 if
  // the read fails.
  if (FAILED(MakeCurveRecord(target, curve, made.Put())) || !made) return E_FAIL;
  int id = 0;
  ProCurveIdGet(curve, &id);
  edgeEntity = made;
  EnterEntity(made.Get(), id, PRO_ITEM_CURVE, KeyOf(IdToString(id), u"", u""), hostEdges);
  *entity = made.Detach();
  return S_OK;
}

HRESULT PartDataCollector::CreateCurveAndGetId(ProCurve curve, HostEntity** entity) {
  // Builds on the context's own builder rather than a given target.
  return CreateCurveRecord(builder, curve, entity);
}

HRESULT PartDataCollector::CreateVertexRecord(std::int32_t id, HostGeometryBuilder* target, const Point3& position,
                                              int end, std::int32_t value, HostEntity** vertex) {
  if (!vertex) return E_POINTER;
  *vertex = nullptr;
  if (!target) return E_FAIL;
  const double xyz[3] = {position.x, position.y, position.z};
  ComPtr<HostEntity> made;
  const HRESULT hr = target->CreateEntity(entity_kind::kVertex, 0, nullptr, 3, xyz, nullptr, made.Put());
  if (FAILED(hr)) return hr;
  if (!made) return E_FAIL;

  // Unsigned arithmetic: the key base lies near the bottom of the int range.
  std::int32_t number = id;
  // end 0 gives the negated id (id 7 gives -7), and end 1 gives vertexKeyBase minus id, both
  // computed unsigned so wrap-around is defined. end 2 takes the given value, and any other end
  // keeps the id itself.
  if (end == 0) number = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(id));
  if (end == 1) number = static_cast<std::int32_t>(static_cast<std::uint32_t>(vertexKeyBase) - static_cast<std::uint32_t>(id));
  if (end == 2) number = value;
  const std::int32_t hostId = HostIdOf(made.Get());
  // The number becomes both the reference number and the text of the vertex's key.
  referenceNumbers[hostId] = number;
  SendReference(made.Get(), hostId, KeyOf(IdToString(number), u"", u""));
  *vertex = made.Detach();
  return S_OK;
}
