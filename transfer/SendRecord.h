// What every geometry record ends with: a new evaluator for its item, and
// one HostGeometryBuilder::CreateEntity call with the record's arrays.
#pragma once

#include <span>

#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "platform/ComPtr.h"
#include "transfer/CEvaluator.h"

class PartDataCollector;

// An evaluator initialised for the item; null when memory runs out.
ComPtr<CEvaluator> NewEvaluator(int kind, void* item, const PartDataCollector& owner);
// A face's evaluator: the surface's, with the collector's
// evaluator-tessellation setting.
ComPtr<CEvaluator> NewFaceEvaluator(ProSurface surface, const PartDataCollector& owner);

// Hands the record to the builder: 1 when the host made the entity (an
// HRESULT of 0 or more), else 0 and *entity stays null.
int SendRecord(HostGeometryBuilder* target, LONG kind, std::span<const LONG> ints, std::span<const double> reals,
               IABrEvaluator* evaluator, HostEntity** entity);
