// The geometry of one model of the session, as the CAD program shows it:
// surfaces, contours, edges, quilts, datum curves, points and coordinate
// systems with ids from the model's one id counter. A regeneration hands the
// new geometry to Adopt, which keeps the id (and handle) of every item that
// still exists, also where the topology around it changed; new items take
// new ids.
//
// This header carries no OpenCASCADE type; the items live in GeomModelState.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creo/Handles.h"

namespace sim {

class GeomBuild;
class GeomModelState;

class GeomModel {
 public:
  // nextId draws the next id from the owning model's counter.
  explicit GeomModel(std::function<int()> nextId, ProMdl owner = nullptr);
  ~GeomModel();
  GeomModel(const GeomModel&) = delete;
  GeomModel& operator=(const GeomModel&) = delete;

  // Presents the geometry the features built. Throws GeomError when it
  // can't, and then nothing changes.
  void Adopt(GeomBuild&& build);
  // The model has no geometry any more (its items are gone).
  void Clear();

  ProMdl Owner() const;
  // Ids of the live items of the given TOOLKIT item type a feature made, in
  // a stable order (surfaces, quilts, curves, points, csys).
  std::vector<int> ItemsOfFeature(int featureId, int itemType) const;
  // The TOOLKIT item type of a live geometry item, 0 when the id names none.
  int ItemType(int id) const;
  // The name a step or a STEP file gave the item (empty when none).
  std::u16string ItemName(int id) const;

  GeomModelState& State() { return *state_; }
  const GeomModelState& State() const { return *state_; }

 private:
  std::unique_ptr<GeomModelState> state_;
};

}  // namespace sim
