// Host parts: the two kinds, shared geometry with copied items, the entity
// root, children, transforms.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostEntity.h"
#include "host/HostEntityContainer.h"
#include "host/HostEntityEnumerator.h"
#include "host/HostEntityList.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostItem.h"
#include "host/HostItemList.h"
#include "host/HostMatrix4.h"
#include "host/HostModel.h"
#include "host/HostPart.h"
#include "host/HostPartList.h"
#include "host/HostPoint.h"
#include "platform/VariantHolder.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using hosttest::Create;

// Each test gets a host model with a root assembly part from CreatePart and one geometry builder.
// host_ records what the host objects do, so tests can check results through FindPart, Part, Json
// and Faults.
class RecordingPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = Create<HostModel>(CLSID_HostModel);
    ASSERT_EQ(model_->CreatePart(root_.Put()), S_OK);
    builder_ = Create<HostGeometryBuilder>(CLSID_HostGeometryBuilder);
    ASSERT_TRUE(builder_);
  }

  // Adds one entity of the given kind to the shared builder_, then EndBody closes it. Calling this
  // twice leaves two bodies on the builder, and both go into the next part attached from it.
  ComPtr<HostEntity> Body(LONG kind) {
    ComPtr<HostEntity> body;
    EXPECT_EQ(builder_->CreateEntity(kind, 0, nullptr, 0, nullptr, nullptr, body.Put()), S_OK);
    EXPECT_EQ(builder_->EndBody(), S_OK);
    return body;
  }

  // Attaches the builder's geometry as a new part under root_. Passing nullptr gives a part
  // without geometry.
  ComPtr<HostPart> Attach(HostGeometryBuilder* builder) {
    ComPtr<HostPart> part;
    EXPECT_EQ(model_->AttachGeometry(root_.Get(), builder, part.Put()), S_OK);
    return part;
  }

  simhost::Recorder host_;
  ComPtr<HostModel> model_;
  ComPtr<HostAssemblyPart> root_;
  ComPtr<HostGeometryBuilder> builder_;
};

// The root made by CreatePart is only an assembly part, and an attached part is only a geometry
// part. Both IUnknown routes must give the same pointer.
TEST_F(RecordingPartTest, EachKindAnswersOnlyItsOwnInterface) {
  ComPtr<HostPart> asGeometry;
  EXPECT_EQ(root_.As(asGeometry), E_NOINTERFACE);
  auto part = Attach(nullptr);
  ComPtr<HostAssemblyPart> asAssembly;
  EXPECT_EQ(part.As(asAssembly), E_NOINTERFACE);
  ComPtr<IUnknown> a, b;
  ASSERT_EQ(part.As(a), S_OK);
  ASSERT_EQ(part->QueryInterface(IID_IUnknown, b.PutVoid()), S_OK);
  EXPECT_EQ(a, b);
}

TEST_F(RecordingPartTest, SharedInstanceCarriesTheFirstPartsBodiesAndCopiedItems) {
  auto solid = Body(8);
  auto sheet = Body(16);
  LONG solidId = 0;
  ASSERT_EQ(solid->GetId(&solidId), S_OK);
  auto first = Attach(builder_.Get());
  ComPtr<HostItem> name, material;
  ASSERT_EQ(first->AddNamedSelection(11, BstrHolder(u"Body Name:"), solidId, name.Put()), S_OK);
  ASSERT_EQ(name->SetValue(VariantHolder(u"Solid1")), S_OK);
  ASSERT_EQ(first->AddNamedSelection(2, BstrHolder(u"Material Property"), solidId, material.Put()), S_OK);

  ComPtr<HostItemList> names;
  ASSERT_EQ(first->GetItems(11, names.Put()), S_OK);
  LONG count = 0;
  ASSERT_EQ(names->GetCount(&count), S_OK);
  ASSERT_EQ(count, 1);
  ComPtr<HostItem> item, copy;
  // Item indexes start at 1: the list holds one item, so index 2 is refused.
  EXPECT_EQ(names->GetItem(2, item.Put()), E_INVALIDARG);
  ASSERT_EQ(names->GetItem(1, item.Put()), S_OK);

  ComPtr<HostPart> second;
  // The second part takes the first part's geometry and gets a copy of the name item only; the
  // material item stays on the first part. SetName lets FindPart find its record.
  ASSERT_EQ(model_->AttachSharedGeometry(root_.Get(), first.Get(), second.Put()), S_OK);
  ASSERT_EQ(second->AddItemCopy(item.Get(), copy.Put()), S_OK);
  ASSERT_EQ(second->SetName(BstrHolder(u"SECOND")), S_OK);

  const simhost::PartRecord* record = host_.FindPart(u"SECOND");
  ASSERT_NE(record, nullptr);
  const auto selections = host_.NamedSelections(*record);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0]->name, u"Body Name:");
  EXPECT_EQ(selections[0]->entityId, solidId);
  EXPECT_EQ(selections[0]->value->text, u"Solid1");
  EXPECT_TRUE(selections[0]->copiedFrom.has_value());
  // Both bodies built on builder_ show on the shared part, although only the solid carries a named
  // selection.
  EXPECT_EQ(host_.Bodies(*record).size(), 2u);

  // The entity root of level 3 lists the bodies of the shared geometry.
  ComPtr<IUnknown> rootObject;
  ASSERT_EQ(second->GetEntityRoot(rootObject.Put()), S_OK);
  ComPtr<HostEntityContainer> container;
  ASSERT_EQ(rootObject.As(container), S_OK);
  ComPtr<HostEntityList> entities;
  // Level 2 is refused; only level 3 answers here.
  EXPECT_EQ(container->GetEntities(2, entities.Put()), E_INVALIDARG);
  ASSERT_EQ(container->GetEntities(3, entities.Put()), S_OK);
  ASSERT_EQ(entities->GetCount(&count), S_OK);
  EXPECT_EQ(count, 2);

  const auto json = nlohmann::json::parse(host_.Json());
  // children[0] is the first part and children[1] is the shared one. It points at the part it
  // shares with and lists no bodies of its own.
  const auto& shared = json["parts"][0]["children"][1];
  EXPECT_EQ(shared["sharedGeometryOf"], record->sharedWith.value());
  EXPECT_TRUE(shared["bodies"].empty());
}

TEST_F(RecordingPartTest, BuilderEnumeratesItsBodies) {
  auto first = Body(8);
  auto second = Body(17);
  ComPtr<HostEntityEnumerator> bodies;
  ASSERT_EQ(builder_->GetEntities(bodies.Put()), S_OK);
  ComPtr<HostEntity> got[2];
  ULONG fetched = 0;
  HostEntity* raw[2] = {};
  // Next hands out referenced pointers in raw. Adopt takes them over so they are released, and
  // got[1] must be the second body made.
  ASSERT_EQ(bodies->Next(2, raw, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  for (int i = 0; i < 2; ++i) got[i] = ComPtr<HostEntity>::Adopt(raw[i]);
  LONG a = 0, b = 0;
  ASSERT_EQ(got[1]->GetId(&a), S_OK);
  ASSERT_EQ(second->GetId(&b), S_OK);
  EXPECT_EQ(a, b);
  // Once both bodies are handed out, the enumerator answers S_FALSE with nothing fetched.
  EXPECT_EQ(bodies->Next(1, raw, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

// The module hands an empty container to RemoveChild on the container itself;
// only its parent can take it out, so that call is refused and recorded.
TEST_F(RecordingPartTest, OnlyTheParentRemovesAChild) {
  ComPtr<HostAssemblyPart> container;
  ASSERT_EQ(model_->CreateChildPart(root_.Get(), container.Put()), S_OK);
  EXPECT_EQ(container->RemoveChild(container.Get()), E_INVALIDARG);
  ComPtr<HostPartList> children;
  // Starting at -1 shows a GetCount that never wrote its answer.
  LONG count = -1;
  ASSERT_EQ(root_->GetChildren(1, children.Put()), S_OK);
  ASSERT_EQ(children->GetCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(root_->RemoveChild(container.Get()), S_OK);
  ASSERT_EQ(root_->GetChildren(1, children.Put()), S_OK);
  ASSERT_EQ(children->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // Both the refused call and the accepted call are counted.
  EXPECT_EQ(host_.Faults().Calls("HostAssemblyPart::RemoveChild"), 2);
}

// Elements are kept as given (first, second); a part without a transform
// gives the identity; a direction (w 0) is not moved.
TEST_F(RecordingPartTest, TransformKeepsTheElementsAsGiven) {
  auto part = Attach(nullptr);
  ComPtr<HostMatrix4> matrix;
  ASSERT_EQ(part->GetTransform(matrix.Put()), S_OK);
  double element = -1;
  ASSERT_EQ(matrix->GetElement(2, 2, &element), S_OK);
  EXPECT_EQ(element, 1.0);
  // Row 0 becomes (0, -1, _, 5) and row 1 becomes (1, 0, ...): a quarter turn about z with a move
  // of 5 along x.
  ASSERT_EQ(matrix->SetElement(0, 3, 5.0), S_OK);
  ASSERT_EQ(matrix->SetElement(0, 0, 0.0), S_OK);
  ASSERT_EQ(matrix->SetElement(0, 1, -1.0), S_OK);
  ASSERT_EQ(matrix->SetElement(1, 0, 1.0), S_OK);
  ASSERT_EQ(matrix->SetElement(1, 1, 0.0), S_OK);
  // Indexes run from 0 to 3, so row 4 is refused.
  EXPECT_EQ(matrix->SetElement(4, 0, 1.0), E_INVALIDARG);
  ASSERT_EQ(part->SetTransform(matrix.Get()), S_OK);

  ComPtr<HostMatrix4> again;
  ASSERT_EQ(part->GetTransform(again.Put()), S_OK);
  ASSERT_EQ(again->GetElement(0, 3, &element), S_OK);
  EXPECT_EQ(element, 5.0);
  struct Case {
    LONG w;
    double x, y;
  };
  // For w 1, the point (2,2,7) gives x = 0·2 − 1·2 + 5 = 3 and y = 1·2 + 0·2 = 2. For w 0, the
  // translation drops out, giving x = −2 and y = 2. In both cases z stays 7.
  for (const Case c : {Case{1, 3.0, 2.0}, Case{0, -2.0, 2.0}}) {
    ComPtr<HostPoint> point;
    ASSERT_EQ(again->TransformPoint(2, 2, 7, c.w, point.Put()), S_OK);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(point->GetX(&x), S_OK);
    ASSERT_EQ(point->GetY(&y), S_OK);
    ASSERT_EQ(point->GetZ(&z), S_OK);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, 7.0);
  }
  const simhost::PartRecord& record = host_.Part(2);
  EXPECT_EQ(record.transform->At(1, 0), 1.0);
  // (3,3) was never set, so the record holds no value for it, even though GetTransform answers
  // identity values for unset elements.
  EXPECT_FALSE(record.transform->At(3, 3).has_value());
}

}  // namespace
