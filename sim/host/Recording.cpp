/*
 * Adds records to the shared tables, giving each one the next id, and releases the entities of
 * older transfers. AddBuilder marks where a transfer starts. When a new host model's first builder
 * arrives, ReleaseBefore drops what came before the previous transfer's start. Of that, held_
 * keeps only slim copies of referenced entities whose builders HeldBuilders still counts as held.
 * Entity ids stay unique across releases because releasedEntities_ counts what left the table.
 */
#include "sim/host/Recording.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "sim/host/BodyTopology.h"

namespace simhost {

int Recording::AddPart(PartRecord::Made made, int parent) {
  PartRecord part;
  part.id = static_cast<int>(parts.size()) + 1;
  part.made = made;
  part.model = model;
  part.parent = parent;
  parts.push_back(std::move(part));
  const int id = parts.back().id;
  // Part throws std::out_of_range if the parent is not in the table; parent 0 is a top-level part.
  if (parent) Part(parent).children.push_back(id);
  return id;
}

int Recording::AddEntity(EntityRecord record) {
  // Ids continue after the released ones: with 40 released and 10 in the table, the new entity
  // gets 51 and sits at index 10, which is 51 - FirstEntity() (41).
  record.id = releasedEntities_ + static_cast<int>(entities.size()) + 1;
  if (record.builder) Builder(record.builder).entities.push_back(record.id);
  entities.push_back(std::move(record));
  return entities.back().id;
}

int Recording::AddBuilder() {
  // A transfer starts at the first builder ever, or at the first one after the model generation
  // changed; later builders of the same model join it.
  if (builders.empty() || current_.model != model) {
    // Releases against the old current_, the previous transfer's start, before current_ moves on,
    // so that transfer stays whole. On the first call current_ is {0, 1, 1}, and nothing is
    // released.
    ReleaseBefore(current_);
    current_ = {model, releasedEntities_ + static_cast<int>(entities.size()) + 1,
                static_cast<int>(builders.size()) + 1};
  }
  BuilderRecord builder;
  builder.id = static_cast<int>(builders.size()) + 1;
  builders.push_back(builder);
  return builder.id;
}

EntityRecord& Recording::Entity(int id) {
  // Ids below FirstEntity were released and are found only in held_, whose at throws for an entity
  // that was not kept.
  return id < FirstEntity() ? held_.at(id) : entities.at(EntityIndex(id));
}

const EntityRecord& Recording::Entity(int id) const {
  return id < FirstEntity() ? held_.at(id) : entities.at(EntityIndex(id));
}

// For each part name, only the builder of the latest saved model that sent geometry under that
// name is held. The part must be named, not removed, and must have a geometry builder. For
// example, BLOCK saved with geometry in models 2 and 4 holds only model 4's builder.
std::set<int> Recording::HeldBuilders() const {
  std::set<int> saved;
  for (const SaveRecord& save : saves) saved.insert(save.model);
  const auto carries = [&](const PartRecord& part) {
    return saved.count(part.model) != 0 && !part.removed && part.name && GeometryBuilderOf(*this, part.id) != 0;
  };
  std::map<std::u16string, int> latest;  // part name -> the last saved model that sent its geometry
  for (const PartRecord& part : parts)
    if (carries(part)) latest[*part.name] = std::max(latest[*part.name], part.model);
  std::set<int> held;
  for (const PartRecord& part : parts)
    if (carries(part) && latest[*part.name] == part.model) held.insert(GeometryBuilderOf(*this, part.id));
  return held;
}

void Recording::ReleaseBefore(const TransferStart& start) {
  const std::set<int> keep = HeldBuilders();
  // Copies kept for builders no longer held are dropped, so held_ shrinks once a newer save
  // replaces a part's geometry.
  std::erase_if(held_, [&](const auto& entry) { return keep.count(entry.second.builder) == 0; });
  // Entities with ids below start.entity are released: a start of 51 with FirstEntity 41 gives 10.
  // The count is capped at the table size, and it is 0 when the start lies at or before the
  // table's first id.
  const std::size_t released =
      std::min(static_cast<std::size_t>(std::max(start.entity - FirstEntity(), 0)), entities.size());
  for (std::size_t i = 0; i < released; ++i) {
    EntityRecord& entity = entities[i];
    // Only a referenced entity of a held builder survives, as a copy of its id, role, builder,
    // kind and reference; its numbers, links and evaluator go.
    if (!entity.reference || keep.count(entity.builder) == 0) continue;
    EntityRecord slim;
    slim.id = entity.id;
    slim.role = entity.role;
    slim.builder = entity.builder;
    slim.kind = entity.kind;
    slim.reference = std::move(entity.reference);
    held_.emplace(slim.id, std::move(slim));
  }
  // releasedEntities_ grows by the erased count, so EntityIndex still maps each remaining id to
  // its index.
  entities.erase(entities.begin(), entities.begin() + static_cast<std::ptrdiff_t>(released));
  releasedEntities_ += static_cast<int>(released);
  // Builders before the start keep only entity ids still in held_ and lose their body ends; the
  // builder records themselves remain, so builder ids still index the table.
  for (int id = 1; id < start.builder && id <= static_cast<int>(builders.size()); ++id) {
    BuilderRecord& builder = Builder(id);
    std::erase_if(builder.entities, [&](int entity) { return held_.count(entity) == 0; });
    builder.entities.shrink_to_fit();
    std::vector<std::size_t>().swap(builder.bodyEnds);
  }
  for (SaveRecord& save : saves)
    if (save.model < start.model) std::string().swap(save.json);
}

void Recording::ForgetTransfers() {
  parts.clear();
  entities.clear();
  builders.clear();
  items.clear();
  parameters.clear();
  properties.clear();
  events.clear();
  saves.clear();
  saveError.clear();
  messageKeys.clear();
  releasedEntities_ = 0;
  // Reset so that the next AddBuilder starts a transfer with nothing before it to release.
  current_ = {};
  held_.clear();
}

int Recording::AddItem(ItemRecord record) {
  record.id = static_cast<int>(items.size()) + 1;
  items.push_back(std::move(record));
  return items.back().id;
}

int Recording::AddParameter() {
  ParameterRecord record;
  record.id = static_cast<int>(parameters.size()) + 1;
  parameters.push_back(std::move(record));
  return parameters.back().id;
}

int Recording::AddProperty(PropertyRecord record) {
  record.id = static_cast<int>(properties.size()) + 1;
  properties.push_back(std::move(record));
  return properties.back().id;
}

}  // namespace simhost
