// The running number the facet modes give each surface of a part in place
// of a host face id: its place among the part's facets, from 0x80000001 on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "creo/Toolkit.h"
#include "sim/creo/Model.h"

inline std::map<int, std::uint32_t> RunningNumbers(sim::Model& model) {
  ProTessellationRecord* records = nullptr;
  EXPECT_EQ(ProPartTessellate(model.Handle(), 5.0, 0.65, true, &records), PRO_TK_NO_ERROR);
  int count = 0;
  ProArraySizeGet(records, &count);
  std::map<int, std::uint32_t> numbers;
  for (int r = 0; r < count; ++r) {
    int id = 0;
    ProSurfaceIdGet(records[r].surface, &id);
    numbers[id] = 0x80000001u + static_cast<std::uint32_t>(r);
  }
  ProPartTessellationFree(&records);
  return numbers;
}
