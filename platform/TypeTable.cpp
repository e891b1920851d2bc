/*
 * Serves type information from in-memory tables. A registry maps module file names to library
 * entries; LoadTypeLib copies one out and wraps it in a TableTypeLibrary, which builds a new
 * TableTypeInfo for each interface asked for. TableTypeInfo answers descriptions, name look-ups
 * and documentation from its own copy of the interface entry. Its Invoke picks a member by id and
 * call flags, runs the member's invoke function and turns escaping exceptions into
 * DISP_E_EXCEPTION. Returned descriptions are heap objects that the caller hands back through the
 * matching Release call.
 */
#include "platform/TypeTable.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <map>
#include <mutex>

#include "platform/Bstr.h"
#include "platform/ComObject.h"
#include "platform/HResultError.h"

namespace platform {
namespace {

// ICU compares with full case folding, so names of different lengths can still match. An ICU error
// counts as unequal.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  return u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT, &status) == 0 &&
         U_SUCCESS(status);
}

// Whether a call with these flags reaches a member of this kind.
bool KindMatches(INVOKEKIND kind, WORD flags) {
  // A method or property-get member is reached by either the METHOD bit or the PROPERTYGET bit.
  // For example, flags METHOD|PROPERTYGET reach both, while a put needs its own bit.
  switch (kind) {
    case INVOKE_FUNC:
    case INVOKE_PROPERTYGET: return (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0;
    case INVOKE_PROPERTYPUT: return (flags & DISPATCH_PROPERTYPUT) != 0;
    case INVOKE_PROPERTYPUTREF: return (flags & DISPATCH_PROPERTYPUTREF) != 0;
  }
  return false;
}

HRESULT CopyName(std::u16string_view name, BSTR* out) {
  if (!out) return S_OK;
  *out = AllocBstr(name);
  return *out ? S_OK : E_OUTOFMEMORY;
}

class TableTypeInfo : public ComObject<TableTypeInfo, ITypeInfo2> {
 public:
  explicit TableTypeInfo(InterfaceEntry entry) : entry_(std::move(entry)) {}

  // The caller frees the result with ReleaseTypeAttr, which deletes it. The member count is cut to
  // WORD.
  HRESULT GetTypeAttr(TYPEATTR** attr) override {
    if (!attr) return E_INVALIDARG;
    *attr = new (std::nothrow) TYPEATTR{};
    if (!*attr) return E_OUTOFMEMORY;
    (*attr)->guid = entry_.iid;
    (*attr)->lcid = LOCALE_NEUTRAL;
    (*attr)->memidConstructor = MEMBERID_NIL;
    (*attr)->memidDestructor = MEMBERID_NIL;
    (*attr)->typekind = TKIND_DISPATCH;
    (*attr)->cFuncs = static_cast<WORD>(entry_.members.size());
    return S_OK;
  }

  HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = nullptr;
    if (index >= entry_.members.size()) return TYPE_E_ELEMENTNOTFOUND;
    const MemberEntry& m = entry_.members[index];
    auto* d = new (std::nothrow) FUNCDESC{};
    if (!d) return E_OUTOFMEMORY;
    d->memid = m.id;
    d->funckind = FUNC_DISPATCH;
    d->invkind = m.kind;
    d->cParams = static_cast<SHORT>(m.params.size());
    d->elemdescFunc.tdesc.vt = m.result == VT_EMPTY ? VARTYPE{VT_VOID} : m.result;
    if (!m.params.empty()) {
      // ReleaseFuncDesc frees this array with delete[]. Each parameter is marked as input only,
      // and cParamsOpt stays 0.
      d->lprgelemdescParam = new (std::nothrow) ELEMDESC[m.params.size()];
      if (!d->lprgelemdescParam) {
        delete d;
        return E_OUTOFMEMORY;
      }
      for (std::size_t i = 0; i < m.params.size(); ++i)
        d->lprgelemdescParam[i] = ELEMDESC{{m.params[i]}, PARAMFLAG_FIN};
    }
    *desc = d;
    return S_OK;
  }

  // Only the member's own name is given, so count is at most 1. When the id is unknown, count
  // stays 0.
  HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override {
    if (!names || !count) return E_INVALIDARG;
    *count = 0;
    const MemberEntry* m = FindById(id);
    if (!m) return TYPE_E_ELEMENTNOTFOUND;
    if (max == 0) return S_OK;
    if (HRESULT hr = CopyName(m->name, &names[0]); FAILED(hr)) return hr;
    *count = 1;
    return S_OK;
  }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Every id is preset to DISPID_UNKNOWN, so names after the first, which are never looked up,
    // report unknown. The first table entry that matches the first name wins.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (!names[0]) return E_INVALIDARG;
    for (const MemberEntry& m : entry_.members) {
      if (EqualIgnoringCase(m.name, names[0])) {
        ids[0] = m.id;
        // Parameter names are not described.
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }

  HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    // Members sharing an id, such as a get and put pair, are told apart by the flags: for id 5
    // with GET and PUT entries, DISPATCH_PROPERTYPUT picks the put. A missing member or one
    // without an invoke function gives DISP_E_MEMBERNOTFOUND.
    if (!instance) return E_INVALIDARG;
    const MemberEntry* member = nullptr;
    bool known = false;
    for (const MemberEntry& m : entry_.members) {
      if (m.id != id) continue;
      known = true;
      if (KindMatches(m.kind, flags)) {
        member = &m;
        break;
      }
    }
    if (!member || !member->invoke) return known ? DISP_E_MEMBERNOTFOUND : DISP_E_MEMBERNOTFOUND;
    // Named arguments are accepted only for a put or putref call with exactly one,
    // DISPID_PROPERTYPUT.
    if (params && params->cNamedArgs > 0) {
      const bool put = member->kind == INVOKE_PROPERTYPUT || member->kind == INVOKE_PROPERTYPUTREF;
      if (!put || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
        return DISP_E_NONAMEDARGS;
    }
    // A failure escaping as an exception becomes the dispatch exception.
    try {
      return member->invoke(instance, params, result, argError);
    } catch (const HResultError& e) {
      return Raise(exception, e.Code());
    } catch (...) {
      return Raise(exception, E_FAIL);
    }
  }

  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) override {
    if (doc) *doc = nullptr;
    if (helpFile) *helpFile = nullptr;
    if (helpContext) *helpContext = 0;
    if (name) *name = nullptr;
    if (id == MEMBERID_NIL) return CopyName(entry_.name, name);
    const MemberEntry* m = FindById(id);
    if (!m) return TYPE_E_ELEMENTNOTFOUND;
    return CopyName(m->name, name);
  }

  void ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }
  void ReleaseFuncDesc(FUNCDESC* desc) override {
    if (!desc) return;
    delete[] desc->lprgelemdescParam;
    delete desc;
  }

  HRESULT GetTypeKind(TYPEKIND* kind) override {
    if (!kind) return E_INVALIDARG;
    *kind = TKIND_DISPATCH;
    return S_OK;
  }

  // Unlike Invoke, this needs an exact kind match, not a flag overlap.
  HRESULT GetFuncIndexOfMemId(MEMBERID id, INVOKEKIND kind, UINT* index) override {
    if (!index) return E_INVALIDARG;
    for (std::size_t i = 0; i < entry_.members.size(); ++i) {
      if (entry_.members[i].id == id && entry_.members[i].kind == kind) {
        *index = static_cast<UINT>(i);
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }

 protected:
  HRESULT QueryExtraInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (riid != IID_ITypeInfo) return E_NOINTERFACE;
    *ppv = static_cast<ITypeInfo*>(this);
    return S_OK;
  }

 private:
  const MemberEntry* FindById(MEMBERID id) const {
    for (const MemberEntry& m : entry_.members)
      if (m.id == id) return &m;
    return nullptr;
  }
  // The EXCEPINFO is zeroed apart from scode. DISP_E_EXCEPTION is returned even when no EXCEPINFO
  // was given.
  static HRESULT Raise(EXCEPINFO* exception, HRESULT code) {
    if (exception) {
      *exception = EXCEPINFO{};
      exception->scode = code;
    }
    return DISP_E_EXCEPTION;
  }

  InterfaceEntry entry_;
};

class TableTypeLibrary : public ComObject<TableTypeLibrary, ITypeLib> {
 public:
  explicit TableTypeLibrary(TypeLibraryEntry entry) : entry_(std::move(entry)) {}

  UINT GetTypeInfoCount() override { return static_cast<UINT>(entry_.interfaces.size()); }

  HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    *info = nullptr;
    if (index >= entry_.interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    // Each call builds a separate TableTypeInfo holding its own copy of the entry.
    return CreateTypeInfo(entry_.interfaces[index], info);
  }

  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    *info = nullptr;
    for (const InterfaceEntry& i : entry_.interfaces)
      if (i.iid == guid) return CreateTypeInfo(i, info);
    return TYPE_E_ELEMENTNOTFOUND;
  }

  HRESULT GetLibAttr(TLIBATTR** attr) override {
    if (!attr) return E_INVALIDARG;
    *attr = new (std::nothrow) TLIBATTR{entry_.libid, LOCALE_NEUTRAL, entry_.majorVersion, entry_.minorVersion};
    return *attr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) override {
    if (name) *name = nullptr;
    if (doc) *doc = nullptr;
    if (helpFile) *helpFile = nullptr;
    if (helpContext) *helpContext = 0;
    if (index == -1) {
      if (HRESULT hr = CopyName(entry_.name, name); FAILED(hr)) return hr;
      return CopyName(entry_.helpText, doc);
    }
    if (index < 0 || static_cast<std::size_t>(index) >= entry_.interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    return CopyName(entry_.interfaces[static_cast<std::size_t>(index)].name, name);
  }

  void ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

 private:
  TypeLibraryEntry entry_;
};

struct Libraries {
  std::mutex mutex;
  std::map<std::u16string, TypeLibraryEntry> byFile;  // by upper-cased file name
};

Libraries& TheLibraries() {
  static auto* l = new Libraries;
  return *l;
}

// Only ASCII a to z is upper-cased, so Foo.dll and FOO.DLL share a key but names differing in a
// non-ASCII letter's case do not.
std::u16string FileKey(std::u16string_view file) {
  std::u16string key(file);
  for (char16_t& c : key)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return key;
}

}  // namespace

HRESULT CreateTypeInfo(const InterfaceEntry& entry, ITypeInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = nullptr;
  try {
    auto created = MakeComObject<TableTypeInfo>(entry);
    if (!created) return E_OUTOFMEMORY;
    *info = static_cast<ITypeInfo*>(created.Detach());
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CreateTypeLibrary(const TypeLibraryEntry& entry, ITypeLib** lib) {
  if (!lib) return E_INVALIDARG;
  *lib = nullptr;
  try {
    auto created = MakeComObject<TableTypeLibrary>(entry);
    if (!created) return E_OUTOFMEMORY;
    *lib = created.Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

void RegisterTypeLibrary(std::u16string_view moduleFile, TypeLibraryEntry entry) {
  Libraries& l = TheLibraries();
  std::lock_guard lock(l.mutex);
  l.byFile[FileKey(moduleFile)] = std::move(entry);
}

void UnregisterTypeLibrary(std::u16string_view moduleFile) {
  Libraries& l = TheLibraries();
  std::lock_guard lock(l.mutex);
  l.byFile.erase(FileKey(moduleFile));
}

}  // namespace platform

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** lib) {
  if (!lib) return E_INVALIDARG;
  *lib = nullptr;
  if (!file) return E_INVALIDARG;
  // The entry is copied under the lock and the library is built after it is released, so the
  // library owns its copy and later registry changes do not affect it.
  platform::TypeLibraryEntry entry;
  {
    platform::Libraries& l = platform::TheLibraries();
    std::lock_guard lock(l.mutex);
    const auto it = l.byFile.find(platform::FileKey(file));
    if (it == l.byFile.end()) return TYPE_E_CANTLOADLIBRARY;
    entry = it->second;
  }
  return platform::CreateTypeLibrary(entry, lib);
}
