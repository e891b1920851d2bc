// The module's transfer of one part alone, as the benchmarks time it: a
// recording host with the plug-in object initialised once, then for each
// transfer a fresh geometry builder and transfer context, in geometry mode 0
// (B-rep), 1 (facets per surface) or 2 (facets of the whole part).
#pragma once

// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "plugin/CQXPlugInObject.h"

#include <string>

#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "sim/creo/Model.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"
#include "sim/host/Recorder.h"
#include "transfer/PartDataCollector.h"

namespace bench {

struct PartHost {
  PartHost() {
    CQXPlugInObject::Create(&plugIn);
    simhost::Initialize2 stream;
    stream.outputFile = u"C:\\out.json";
    plugIn->Initialize(nullptr, simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(
                                                                              stream, simhost::ByteOrder::Little)}})
                                    .Get());
  }

  // What the plug-in does after each transfer: the host model is reset, and
  // the host releases what the transfer before made when the next begins.
  void EndTransfer() { plugIn->GetHostModel()->Reset(); }

  simhost::Recorder host;
  ComPtr<CQXPlugInObject> plugIn;
};

struct PartTransfer {
  PartTransfer(PartHost& part, sim::Model& model, int geometryMode = 0) : mode(geometryMode) {
    ComPtr<IUnknown> object;
    OrvAtlCoCreateInstance(CLSID_HostGeometryBuilder, nullptr, CLSCTX_INPROC_SERVER, object);
    object.As(builder);
    const std::u16string name(model.Name());
    collector.SetupPart(static_cast<ProMdl>(&model), 2, name, part.plugIn.Get(), part.plugIn->GetHostModel(), mode, 0,
                        {});
  }
  bool Transfer() {
    switch (mode) {
      case 1:
        return collector.TransferFacetedSurfaces(builder.Get(), 8, 1, 1) == S_OK;
      case 2:
        return collector.TransferFacetedPart(builder.Get(), 8, 1, 1) == S_OK;
      default:
        return collector.TransferPartBodies(builder.Get(), 8, 1) == S_OK;
    }
  }

  int mode = 0;
  ComPtr<HostGeometryBuilder> builder;
  PartDataCollector collector;
};

}  // namespace bench
