/*
 * Tests VARIANT handling through VariantHolder and through VariantCopy, VariantCopyInd,
 * VariantClear and VariantChangeType. Counted is a minimal IDispatch whose Count reads its
 * reference count, so tests can see when copies and clears take or drop references. A
 * TaskMemoryScope checks that string copies are freed. The conversion cases use small builders for
 * raw VARIANTs and AsNumber, which reads any numeric result as a double.
 */
#include "platform/VariantHolder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Bstr.h"
#include "platform/ComObject.h"
#include "platform/TaskMemory.h"

namespace {

using platform::TaskMemoryScope;

struct Counted : platform::ComObject<Counted, IDispatch> {
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  // Release returns the count after its call, which equals the count before AddRef, so this reads
  // the count without changing it.
  ULONG Count() {
    AddRef();
    return Release();
  }
};

TEST(Variant, CopyDuplicatesStringsAndCountsObjects) {
  TaskMemoryScope scope;
  auto object = platform::MakeComObject<Counted>();
  {
    VariantHolder text(u"name");
    // The copy gets its own BSTR with equal text, not the same pointer.
    VariantHolder copy(text);
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(platform::BstrView(copy.bstrVal), u"name");

    VariantHolder obj(static_cast<IDispatch*>(object.Get()));
    // One reference is held by object and one by the holder.
    EXPECT_EQ(object->Count(), 2u);
    VARIANT raw;
    VariantInit(&raw);
    EXPECT_EQ(VariantCopy(&raw, &obj), S_OK);
    EXPECT_EQ(object->Count(), 3u);
    // Copying over a variant clears what it held first.
    EXPECT_EQ(VariantCopy(&raw, &text), S_OK);
    EXPECT_EQ(object->Count(), 2u);
    EXPECT_EQ(VariantClear(&raw), S_OK);
    EXPECT_EQ(raw.vt, VT_EMPTY);
  }
  // Leaving the block releases the holder's reference, so only object's remains.
  EXPECT_EQ(object->Count(), 1u);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(Variant, CopyIndFollowsReferences) {
  LONG count = 7;
  BSTR name = SysAllocString(u"ref");
  VARIANT byref;
  byref.vt = VT_BYREF | VT_I4;
  byref.plVal = &count;
  VariantHolder plain;
  // VariantCopyInd copies the value behind VT_BYREF and drops the flag from the result.
  EXPECT_EQ(VariantCopyInd(&plain, &byref), S_OK);
  EXPECT_EQ(plain.vt, VT_I4);
  EXPECT_EQ(plain.lVal, 7);

  byref.vt = VT_BYREF | VT_BSTR;
  byref.pbstrVal = &name;
  // For a BSTR reference the result owns a fresh copy, so name is freed here and the holder frees
  // its own.
  EXPECT_EQ(VariantCopyInd(&plain, &byref), S_OK);
  EXPECT_EQ(plain.vt, VT_BSTR);
  EXPECT_NE(plain.bstrVal, name);  // its own copy
  SysFreeString(name);
}

struct Conversion {
  VARIANT from;
  VARTYPE to;
  HRESULT hr;
  double value;  // the converted number (or 0)
};

VARIANT I4(LONG v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}
VARIANT R8(double v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_R8;
  x.dblVal = v;
  return x;
}
VARIANT Bool(bool v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BOOL;
  x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return x;
}

double AsNumber(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_R8: return v.dblVal;
    // VARIANT_TRUE reads as -1.
    case VT_BOOL: return v.boolVal;
    case VT_UI1: return v.bVal;
    default: return 0;
  }
}

TEST(Variant, ChangeTypeConvertsNumbersWithRangeChecks) {
  // 40000 is out of range for VT_I2, 300 for VT_UI1 and 1e20 for VT_I4. A double becomes VT_I4
  // with halves rounded to even, so 2.5 gives 2 and 3.5 gives 4. True converts to -1, and a
  // nonzero integer converts to VARIANT_TRUE.
  const Conversion cases[] = {
      {I4(40000), VT_I2, DISP_E_OVERFLOW, 0},
      {I4(-5), VT_I2, S_OK, -5},
      {R8(2.5), VT_I4, S_OK, 2},   // half to even
      {R8(3.5), VT_I4, S_OK, 4},
      {R8(1e20), VT_I4, DISP_E_OVERFLOW, 0},
      {I4(300), VT_UI1, DISP_E_OVERFLOW, 0},
      {Bool(true), VT_I4, S_OK, -1},
      {I4(2), VT_BOOL, S_OK, VARIANT_TRUE},
      {I4(12), VT_R8, S_OK, 12},
  };
  for (const Conversion& c : cases) {
    VariantHolder out;
    EXPECT_EQ(VariantChangeType(&out, &c.from, 0, c.to), c.hr) << c.from.vt << "->" << c.to;
    // Type and value are checked only for cases expected to succeed.
    if (SUCCEEDED(c.hr)) {
      EXPECT_EQ(out.vt, c.to);
      EXPECT_EQ(AsNumber(out), c.value);
    }
  }
}

TEST(Variant, ChangeTypeBetweenTextAndNumbers) {
  // Spaces around the number are accepted, while trailing non-digits give a type mismatch.
  VariantHolder text(u" 12.5 ");
  VariantHolder out;
  EXPECT_EQ(VariantChangeType(&out, &text, 0, VT_R8), S_OK);
  EXPECT_EQ(out.dblVal, 12.5);
  VariantHolder bad(u"12x");
  EXPECT_EQ(VariantChangeType(&out, &bad, 0, VT_I4), DISP_E_TYPEMISMATCH);
  VariantHolder number(0.1);
  // The double 0.1 becomes the short text "0.1".
  EXPECT_EQ(VariantChangeType(&out, &number, 0, VT_BSTR), S_OK);
  EXPECT_EQ(platform::BstrView(out.bstrVal), u"0.1");
  // In place.
  VariantHolder inPlace(LONG{42});
  EXPECT_EQ(inPlace.ChangeType(VT_BSTR), S_OK);
  EXPECT_EQ(platform::BstrView(inPlace.bstrVal), u"42");
  VariantHolder flag(true);
  EXPECT_EQ(VariantChangeType(&out, &flag, 0, VT_BSTR), S_OK);
  EXPECT_EQ(platform::BstrView(out.bstrVal), u"-1");
  // Without VARIANT_ALPHABOOL a boolean becomes "-1"; with it, "True".
  EXPECT_EQ(VariantChangeType(&out, &flag, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_EQ(platform::BstrView(out.bstrVal), u"True");
  // An object is not a number.
  auto object = platform::MakeComObject<Counted>();
  VariantHolder obj(static_cast<IDispatch*>(object.Get()));
  EXPECT_EQ(VariantChangeType(&out, &obj, 0, VT_I4), DISP_E_TYPEMISMATCH);
  // An IDispatch cannot become a number but does convert to VT_UNKNOWN.
  EXPECT_EQ(VariantChangeType(&out, &obj, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(out.vt, VT_UNKNOWN);
}

}  // namespace
