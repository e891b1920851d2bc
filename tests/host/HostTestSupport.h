// Small helpers of the recording host's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostModel.h"
#include "host/HostPart.h"

#include "platform/BstrHolder.h"
#include "platform/ClassFactory.h"
#include "platform/ClassRegistry.h"
#include "platform/ComPtr.h"
#include "platform/PathMapping.h"
#include "tests/common/UniqueTempFolder.h"

namespace hosttest {

// Creates an object of the host's class as the module does.
template <class T>
ComPtr<T> Create(REFCLSID clsid) {
  ComPtr<T> object;
  EXPECT_EQ(OrvAtlCoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, object), S_OK);
  return object;
}

// A part whose geometry the host receives, with one body keyed `key` (the
// key's bytes with their terminating zero, as the module sends a key) and,
// when asked, a face linked to it.
inline ComPtr<HostPart> PartWithBody(HostModel* model, HostAssemblyPart* root, const char16_t* name,
                                     const char* key, ComPtr<HostEntity>* madeBody = nullptr,
                                     bool linkedFace = false) {
  ComPtr<HostGeometryBuilder> builder = Create<HostGeometryBuilder>(CLSID_HostGeometryBuilder);
  EXPECT_TRUE(builder);
  ComPtr<HostEntity> body;
  EXPECT_EQ(builder->CreateEntity(8, 0, nullptr, 0, nullptr, nullptr, body.Put()), S_OK);
  if (linkedFace) {
    ComPtr<HostEntity> face, link;
    EXPECT_EQ(builder->CreateEntity(2, 0, nullptr, 0, nullptr, nullptr, face.Put()), S_OK);
    EXPECT_EQ(builder->FinishEntity(body.Get(), face.Get(), nullptr, 0, 0, link.Put(), 0), S_OK);
  }
  EXPECT_EQ(body->SetReference(static_cast<LONG>(std::strlen(key) + 1), reinterpret_cast<const BYTE*>(key)), S_OK);
  if (madeBody) *madeBody = body;
  ComPtr<HostPart> part;
  EXPECT_EQ(model->AttachGeometry(root, builder.Get(), part.Put()), S_OK);
  EXPECT_EQ(part->SetName(BstrHolder(name)), S_OK);
  return part;
}

// A part passed as unchanged: made without geometry.
inline ComPtr<HostPart> PartWithoutGeometry(HostModel* model, HostAssemblyPart* root, const char16_t* name) {
  ComPtr<HostPart> part;
  EXPECT_EQ(model->AttachGeometry(root, nullptr, part.Put()), S_OK);
  EXPECT_EQ(part->SetName(BstrHolder(name)), S_OK);
  return part;
}

// A fresh folder that stands for drive C: for the life of the test.
class DriveFolder {
 public:
  DriveFolder() {
    root_ = MakeUniqueTempFolder("qx-host-");
    std::filesystem::create_directories(root_ / "C");
    platform::SetDriveRoot(root_.string());
  }
  ~DriveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::filesystem::path OnDriveC(const std::string& name) const { return root_ / "C" / name; }

 private:
  std::filesystem::path root_;
};

}  // namespace hosttest
