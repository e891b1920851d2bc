/*
 * Checks that OrvGeomReference behaves as a value type: the defaults a stream record gets, deep
 * copies of its two BSTR keys on copy construction and assignment, self-assignment, replacement by
 * null keys, rollback when a key copy runs out of memory, and its XML forms. TaskMemoryScope
 * counts live task-memory blocks, so each test with a scope can show that every key allocated
 * inside it was freed again. AllocationFailure makes an allocation fail, which drives the
 * exception path of assignment.
 */
#include "plugin/OrvGeomReference.h"

#include <gtest/gtest.h>

#include "platform/Bstr.h"
#include "platform/HResultError.h"
#include "platform/TaskMemory.h"

namespace {

using platform::AllocationFailure;
using platform::BstrView;
using platform::TaskMemoryScope;

// A stream record with part id 11 and two fresh keys. The zero live-block checks in the scoped
// tests show that the record frees keys it was given.
OrvGeomReference RecordWithKeys(std::u16string_view key, std::u16string_view model) {
  OrvGeomReference r = OrvGeomReference::FromStreamRecord(7, 3, 41, 5);
  r.PartGID = 11;
  r.SetOrvReferenceKey(platform::AllocBstr(key));
  r.SetModelKey(platform::AllocBstr(model));
  return r;
}

TEST(OrvReferenceData, StreamRecordHasGeometryDefaults) {
  const OrvGeomReference r = OrvGeomReference::FromStreamRecord(7, 3, 41, 5);
  EXPECT_EQ(r.AssemblyId, 7);
  EXPECT_EQ(r.PartId, 3);
  // The third argument is both the geometry reference id and the reference id.
  EXPECT_EQ(r.GeomRefId(), 41);
  EXPECT_EQ(r.OrvReferenceId, 41);
  EXPECT_EQ(r.GeomRefType, 5);
  EXPECT_EQ(r.OrvReferenceBaseType, 1);
  EXPECT_EQ(r.OrvReferenceBaseId, 0);
  EXPECT_EQ(r.PartGID, 0);
  EXPECT_TRUE(r.ReferenceValid);
  EXPECT_EQ(r.Reserved, 0);
  EXPECT_EQ(r.Ids.GetCount(), 0);
  EXPECT_EQ(r.Ids.GetCapacity(), 5);
  EXPECT_EQ(r.GetOrvReferenceKey(), nullptr);
  EXPECT_EQ(r.GetModelKey(), nullptr);
}

TEST(OrvReferenceData, CopiesEveryFieldAndKeysByByteLength) {
  TaskMemoryScope scope;
  {
    OrvGeomReference source = RecordWithKeys(u"PART41", u"MODEL");
    // An odd byte length must survive the copy.
    source.SetModelKey(SysAllocStringByteLen("abc", 3));
    source.Reserved = 9;
    OrvGeomReference target;
    target = source;
    EXPECT_EQ(target.AssemblyId, 7);
    EXPECT_EQ(target.PartGID, 11);
    EXPECT_EQ(target.GeomRefId(), 41);
    EXPECT_EQ(target.Reserved, 9);
    // Distinct pointers with equal text show that the key was copied, not shared.
    EXPECT_NE(target.GetOrvReferenceKey(), source.GetOrvReferenceKey());
    EXPECT_EQ(BstrView(target.GetOrvReferenceKey()), u"PART41");
    EXPECT_EQ(SysStringByteLen(target.GetModelKey()), 3u);
    const OrvGeomReference copied(source);
    EXPECT_EQ(BstrView(copied.GetOrvReferenceKey()), u"PART41");
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(OrvReferenceData, SelfAssignmentChangesAndFreesNothing) {
  OrvGeomReference r = RecordWithKeys(u"K", u"M");
  const BSTR key = r.GetOrvReferenceKey();
  const auto before = platform::TaskMemory::Stats().allocations;
  auto& alias = r;
  // Assigning through an alias makes source and target the same object. No key may be freed or
  // reallocated, so the allocation count stays the same.
  r = alias;
  EXPECT_EQ(r.GetOrvReferenceKey(), key);
  EXPECT_EQ(BstrView(r.GetOrvReferenceKey()), u"K");
  EXPECT_EQ(platform::TaskMemory::Stats().allocations, before);
}

TEST(OrvReferenceData, NullKeysReplaceAndFreeTheTargetsKeys) {
  TaskMemoryScope scope;
  {
    OrvGeomReference target = RecordWithKeys(u"K", u"M");
    // A default record has null keys. Assigning it frees both of the target's keys, as the zero
    // live blocks show.
    target = OrvGeomReference();
    EXPECT_EQ(target.GetOrvReferenceKey(), nullptr);
    EXPECT_EQ(target.GetModelKey(), nullptr);
    EXPECT_EQ(target.AssemblyId, 0);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(OrvReferenceData, FailedKeyCopyLeavesTheTargetWhole) {
  // The second key's copy fails after the first was made: the target keeps its
  // own keys (not freed ones) and nothing leaks.
  TaskMemoryScope scope;
  {
    const OrvGeomReference source = RecordWithKeys(u"NEW", u"NEWMODEL");
    OrvGeomReference target = RecordWithKeys(u"OLD", u"OLDMODEL");
    target.AssemblyId = 1;
    {
      // Makes an allocation fail during the assignment, after the first key's copy has been made.
      AllocationFailure fail(2);
      try {
        target = source;
        FAIL() << "no exception";
      } catch (const platform::HResultError& e) {
        EXPECT_EQ(e.Code(), E_OUTOFMEMORY);
      }
    }
    // The target keeps its old keys and its AssemblyId of 1. A failed assignment leaves every
    // field as it was.
    EXPECT_EQ(BstrView(target.GetOrvReferenceKey()), u"OLD");
    EXPECT_EQ(BstrView(target.GetModelKey()), u"OLDMODEL");
    EXPECT_EQ(target.AssemblyId, 1);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(OrvReferenceData, XmlFormsAndTheEmptyingSlot) {
  const OrvGeomReference r = RecordWithKeys(u"a<\"b", u"M");
  std::u16string xml;
  r.ToXml(xml);
  EXPECT_EQ(xml.rfind(u"<OrvGeomReference ", 0), 0u);
  EXPECT_NE(xml.find(u"AssemblyId=\"7\""), std::u16string::npos);
  // The key's < and " are written escaped, as &lt; and &quot;.
  EXPECT_NE(xml.find(u"OrvReferenceKey=\"a&lt;&quot;b\""), std::u16string::npos);
  OrvReferenceData base;
  base.ToXml(xml);
  EXPECT_EQ(xml.rfind(u"<OrvReferenceData ", 0), 0u);
  std::u16string text = u"anything";
  OrvGeomReference copy = r;
  // FromXml returns 0 and empties the text it was given, while the record keeps its key.
  EXPECT_EQ(copy.FromXml(text), 0);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(BstrView(copy.GetOrvReferenceKey()), u"a<\"b");
}

}  // namespace
