// The B-rep transfer of one part: what the part holds and which of it the
// settings ask for, then its solid (whole or one body per shell), its datum
// curves and its quilts into the host's geometry builder.
#include <algorithm>
#include <set>

#include "host/HostEntityEnumerator.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/CreoMessage.h"
#include "plugin/MessageKeys.h"
#include "transfer/BodyKindMask.h"
#include "transfer/BrepVisitActions.h"
#include "transfer/BuilderCodes.h"
#include "transfer/IdStrings.h"
#include "transfer/PartDataCollector.h"

namespace {

// Curve numbers of the facet modes, by entity class: vertex, edge or curve,
// face, body.
constexpr std::int32_t kFirstNumbers[4] = {1, 0x40000001, static_cast<std::int32_t>(0x80000001u),
                                           static_cast<std::int32_t>(0xC0000001u)};
constexpr int kCompleteMode = 3;

}  // namespace

// Progress goes only through plugIn; without one, nothing is reported.
void PartDataCollector::Report(unsigned int phase) const {
  if (plugIn) plugIn->ReportProgress(phase);
}

// Resets the collector and reports the phase as finished before returning, so a failure leaves
// progress at its end. An abort set meanwhile turns any failure into E_ABORT.
HRESULT PartDataCollector::FailStep(HRESULT failure) {
  Reset();
  Report(100);
  return abortFlag ? E_ABORT : failure;
}

HRESULT PartDataCollector::FailVisit(ProError status) {
  // Bad inputs from a visit mean the part gave no data: the user is told (not during an abort),
  // and the step fails with E_UNEXPECTED; any other visit status fails with E_FAIL.
  if (!abortFlag && status == PRO_TK_BAD_INPUTS && plugIn) plugIn->ReportError(keys::kNoData);
  return FailStep(status == PRO_TK_BAD_INPUTS ? E_UNEXPECTED : E_FAIL);
}

bool PartDataCollector::Sent(HRESULT hr) {
  // Only the first failure is kept, since later ones never overwrite a failed lostEntity, so
  // FailLost reports the earliest lost entity.
  if (FAILED(hr) && SUCCEEDED(lostEntity)) lostEntity = hr;
  return SUCCEEDED(hr);
}

ProError PartDataCollector::VisitResult() const {
  // An abort outranks a lost entity in what the visit callbacks pass back to the toolkit.
  if (abortFlag) return PRO_TK_USER_ABORT;
  return FAILED(lostEntity) ? PRO_TK_GENERAL_ERROR : PRO_TK_NO_ERROR;
}

// Fails the step with the first lost entity's code, or E_ABORT when an abort is set.
HRESULT PartDataCollector::FailLost() {
  const HRESULT lost = lostEntity;
  return FailStep(lost);
}

HRESULT PartDataCollector::SkipPart() {
  // Marks the part as bodiless and shows the skip text followed by the part's short name.
  noBody = 1;
  if (plugIn) {
    BstrHolder text;
    if (hostModel) hostModel->GetMessageText(0, BstrHolder(keys::kSkipComponent), text.Put());
    text.Append(shortName.View());
    plugIn->SetPhaseMessage(text.Detach());
  }
  Report(50);
  // S_FALSE tells the caller that the part was skipped, not that it failed.
  return S_FALSE;
}

// Counts what the part holds of the kinds bodyKinds asks for, narrows a mixed part by
// mixedBodyChoice, then sends solid, curves and quilts in that order and completes the builder. A
// part with nothing to send returns S_OK with noBody set.
HRESULT PartDataCollector::TransferPartBodies(HostGeometryBuilder* target, int bodyKinds, int mixedBodyChoice) {
  if (abortFlag) return E_ABORT;
  if (!model || !target) return E_FAIL;
  builder = target;
  // The curve numbering restarts from these bases for each part, so numbers never carry over from
  // the part before.
  std::copy(std::begin(kFirstNumbers), std::end(kFirstNumbers), curveCounters);
  curveNumbers.clear();
  faceCounter = 1;
  edgeCounter = 1;
  selectionPassEdges.clear();
  noBody = 0;
  surfaceCount = 0;
  surfacesDone = 0;
  curveCount = 0;
  // Every per-part counter is cleared here, so the counting visits below start from zero.
  lostEntity = S_OK;

  const bool wantSolid = (bodyKinds & kSolidBodyKind) != 0;
  const bool wantSheet = (bodyKinds & kSheetBodyKind) != 0;
  const bool wantLine = (bodyKinds & kLineBodyKind) != 0;
  // Two-dimensional analysis or an excluded model never gets a solid, even when one is asked for.
  const bool solidAllowed = analysis2D != 1 && !IsModelExcluded();

  double solidSurfaces = 0;
  bool hasSolid = false;
  // NOT_FOUND only means there was nothing to visit, so counting goes on.
  if (wantSolid && solidAllowed) {
    if (const ProError status = ProSolidSurfaceVisit(model, SurfaceCountVisitAction, nullptr, this);
        status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND) {
      return FailVisit(status);
    }
    // The solid count is kept so that the quilt visit's additions to the same counter can be told
    // apart from it.
    solidSurfaces = surfaceCount;
    hasSolid = solidSurfaces != 0;
    // Only solids were asked for and there are none: the part is skipped before the other visits
    // run.
    if (!wantSheet && !wantLine && !hasSolid) return SkipPart();
  }
  bool hasQuilt = false;
  if (wantSheet) {
    if (const ProError status = ProSolidQuiltVisit(model, QuiltCountVisitAction, QuiltTransferVisitFilter, this);
        status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND) {
      return FailVisit(status);
    }
    // The quilt faces are what the count grew by past the solid faces; for example, 6 solid faces
    // and a total of 10 mean 4 quilt faces.
    hasQuilt = surfaceCount - solidSurfaces != 0;
    if (!wantSolid && !wantLine && !hasQuilt) return SkipPart();
  }
  if (wantLine) {
    if (const ProError status = ProSolidFeatVisit(model, FeatureCurvesVisitAction, nullptr, this);
        status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND) {
      return FailVisit(status);
    }
  }
  // An entity lost while counting fails the part before any body is built.
  if (FAILED(lostEntity)) return FailLost();
  bool hasCurves = curveCount > 0;
  // Nothing of any kind is no error, just a part with no body.
  if (surfaceCount == 0 && curveCount == 0) {
    noBody = 1;
    return S_OK;
  }

  // A part of mixed dimension keeps the kinds the host chose; a kind the
  // part does not hold is never switched on.
  if (hasSolid + hasQuilt + hasCurves >= 2) {
    // For example, a part holding a solid and curves with a choice whose mask has only the solid
    // bit sends only the solid; the && keeps kinds the part lacks switched off.
    const int kept = BodyKindMask(mixedBodyChoice);
    hasSolid = hasSolid && (kept & kSolidBodyKind);
    hasQuilt = hasQuilt && (kept & kSheetBodyKind);
    hasCurves = hasCurves && (kept & kLineBodyKind);
    // The choice left none of the part's kinds: warnings go to the CAD session and to the host,
    // and the part ends as a bodiless success.
    if (!hasSolid && !hasQuilt && !hasCurves) {
      ShowCreoMessage(keys::kSkippingMultibodyMessage, shortName);
      ShowCreoMessage(keys::kSecondaryImportMessage, shortName);
      if (plugIn) plugIn->ReportWarning(shortName.View(), keys::kMixedDimension);
      noBody = 1;
      return S_OK;
    }
  }

  if (hasSolid && wantSolid && solidAllowed) {
    HRESULT hr = S_OK;
    // One body per shell only when the plug-in asks for it, the split succeeds and it finds more
    // than one shell; otherwise one body carries every face.
    if (plugIn && plugIn->GetSplitDisjointBodies() != 0 && SplitIntoShells() && shellEdgeIds.size() > 1) {
      hr = TransferMultiBody(target);
    } else {
      hr = TransferSingleBody(target);
    }
    // The code is returned as it stands, with no second FailStep here.
    if (FAILED(hr)) return hr;
  }
  if (hasCurves && wantLine) {
    const HRESULT hr = TransferCurveFeatures(target);
    if (FAILED(hr)) return hr;
  }
  if (hasQuilt && wantSheet) {
    const HRESULT hr = TransferQuilts(target);
    if (FAILED(hr)) return hr;
  }

  // Layers are visited only when layer selection is on, once every body exists.
  if (layerSelections == 1) VisitLayers(model);
  facePieces.clear();
  if (decomposeFailed == 1) {
    ShowCreoMessage(keys::kDecomposeFailedMessage, shortName);
    if (plugIn) plugIn->ReportWarning(shortName.View(), keys::kDecomposeFailed);
  }
  // Checked again, because the steps since the last check can lose entities too.
  if (FAILED(lostEntity)) return FailLost();
  // In 2D analysis, a builder left with no body drops the part as bodiless instead of completing
  // it. CountBuiltBodies answers 1 when it cannot enumerate, so that case still completes.
  if (analysis2D == 1 && CountBuiltBodies(target) < 1) {
    noBody = 1;
    Reset();
    return S_OK;
  }
  // A failing Complete is recorded as a lost entity and fails the step with its code.
  if (!Sent(target->Complete(kCompleteMode))) return FailLost();
  Reset();
  Report(100);
  return S_OK;
}

int PartDataCollector::CountBuiltBodies(HostGeometryBuilder* target) {
  ComPtr<HostEntityEnumerator> bodies;
  if (FAILED(target->GetEntities(bodies.Put())) || !bodies) return 1;
  int count = 0;
  for (;;) {
    ComPtr<HostEntity> body;
    ULONG fetched = 0;
    // Stops at the first failed or empty fetch, and the count so far stands.
    if (FAILED(bodies->Next(1, body.Put(), &fetched)) || fetched < 1 || !body) break;
    ++count;
  }
  return count;
}

// Creates the body with the suffix in its name; in geometry modes 0 and 1 it also adds the body's
// context item, held in bodyItem until CloseBody.
HRESULT PartDataCollector::OpenBody(std::u16string_view suffix, ComPtr<HostEntity>& body) {
  const HRESULT hr = CreateSolidBody(builder, model, suffix, body.Put());
  if (FAILED(hr) || !body) return FailStep(FAILED(hr) ? hr : E_FAIL);
  if ((geometryMode == 0 || geometryMode == 1) &&
      !Sent(builder->AddChild(body.Get(), builder_code::kBodyContext, bodyItem.Put(), builder_code::kBuilderFlag))) {
    return FailLost();
  }
  return S_OK;
}

// bodyItem is dropped before the body ends; EndBody runs only in the modes where OpenBody added
// the context, and its failure is only recorded.
void PartDataCollector::CloseBody() {
  bodyItem.Reset();
  if (geometryMode == 0 || geometryMode == 1) Sent(builder->EndBody());
}

HRESULT PartDataCollector::TransferSingleBody(HostGeometryBuilder* target) {
  if (abortFlag) return E_ABORT;
  builder = target;
  if (!model) return E_FAIL;
  ComPtr<HostEntity> body;
  if (const HRESULT hr = OpenBody(u"", body); FAILED(hr)) return hr;
  ProError status = PRO_TK_NO_ERROR;
  // For an excluded model the body is opened and closed with no faces.
  if (!IsModelExcluded()) status = ProSolidSurfaceVisit(model, SolidSurfaceVisitAction, nullptr, this);
  // An abort or a lost face outranks the visit status; bodyItem is released without EndBody.
  if (abortFlag || FAILED(lostEntity)) {
    bodyItem.Reset();
    return FailLost();
  }
  if (status != PRO_TK_NO_ERROR) {
    bodyItem.Reset();
    return FailVisit(status);
  }
  CloseBody();
  return FAILED(lostEntity) ? FailLost() : S_OK;
}

// Sends one body for each shell, named from its face ids: std::set sorts and deduplicates them, so
// faces 9, 3, 7 give the suffix of {3, 7, 9}.
HRESULT PartDataCollector::TransferMultiBody(HostGeometryBuilder* target) {
  shellBodies.clear();
  if (abortFlag) return E_ABORT;
  builder = target;
  if (!model) return E_FAIL;
  for (const auto& [shell, edgeIds] : shellEdgeIds) {
    const auto& contours = shellContours[shell];
    std::set<std::int32_t> surfaces;
    for (const auto& face : edgeIds) surfaces.insert(face.first);
    ComPtr<HostEntity> body;
    if (const HRESULT hr = OpenBody(IdSetToString(surfaces), body); FAILED(hr)) return hr;
    MapHostEntity(shell, body.Get());
    // Faces are sent only in modes 0 and 1 and for a model that is not excluded; otherwise the
    // body stays empty.
    if ((geometryMode == 0 || geometryMode == 1) && !IsModelExcluded()) TransferBodyFaces(target, edgeIds, contours);
    if (abortFlag || FAILED(lostEntity)) {
      bodyItem.Reset();
      return FailLost();
    }
    CloseBody();
    // EndBody's failure is caught for each shell, before the next one is opened.
    if (FAILED(lostEntity)) return FailLost();
  }
  return S_OK;
}

HRESULT PartDataCollector::TransferBodyFaces(
    HostGeometryBuilder* target, const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>& edgeIds,
    const std::vector<std::pair<std::int32_t, ProContour>>& contours) {
  // Pairs edge ids with contours by position, stopping at the shorter list or once the visit
  // result is no longer clean. Failures of TransferFace surface through lostEntity, not through
  // its return.
  for (std::size_t i = 0; i < edgeIds.size() && i < contours.size() && VisitResult() == PRO_TK_NO_ERROR; ++i) {
    TransferFace(target, edgeIds[i].first, contours[i].second, edgeIds[i].second);
  }
  return S_OK;
}

HRESULT PartDataCollector::TransferCurveFeatures(HostGeometryBuilder* target) {
  if (abortFlag) return E_ABORT;
  builder = target;
  if (!model) return E_FAIL;
  const ProError status = ProSolidFeatVisit(model, CurveFeatureVisitAction, nullptr, this);
  // An abort or a lost entity is checked before the visit status.
  if (abortFlag || FAILED(lostEntity)) return FailLost();
  if (status == PRO_TK_NO_ERROR) return S_OK;
  return FailVisit(status);
}
