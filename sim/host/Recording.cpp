#include "sim/host/Recording.h"

#include <utility>

namespace simhost {

int Recording::AddPart(PartRecord::Made made, int parent) {
  PartRecord part;
  part.id = static_cast<int>(parts.size()) + 1;
  part.made = made;
  part.model = model;
  part.parent = parent;
  parts.push_back(std::move(part));
  const int id = parts.back().id;
  if (parent) Part(parent).children.push_back(id);
  return id;
}

int Recording::AddEntity(EntityRecord record) {
  record.id = static_cast<int>(entities.size()) + 1;
  if (record.builder) Builder(record.builder).entities.push_back(record.id);
  entities.push_back(std::move(record));
  return entities.back().id;
}

int Recording::AddBuilder() {
  BuilderRecord builder;
  builder.id = static_cast<int>(builders.size()) + 1;
  builders.push_back(builder);
  return builder.id;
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
