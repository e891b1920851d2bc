// The host model: the host's own model that the transfer fills with parts,
// its message texts, and the writer of the host's output file.
#pragma once

#include "platform/Unknown.h"

struct HostPart;
struct HostAssemblyPart;
struct HostGeometryBuilder;

struct HostModel : IUnknown {
  // Empties the model.
  virtual HRESULT Reset() = 0;
  virtual HRESULT SaveToFile(BSTR path, LONG option1, LONG option2) = 0;
  // The host's text of a message key; fails for a key the host does not know.
  virtual HRESULT GetMessageText(LONG context, BSTR key, BSTR* text) = 0;
  // A part under parent that carries what the builder holds (no geometry for
  // a null builder).
  virtual HRESULT AttachGeometry(HostAssemblyPart* parent, HostGeometryBuilder* builder, HostPart** part) = 0;
  // A part under parent that shares the geometry of an earlier part.
  virtual HRESULT AttachSharedGeometry(HostAssemblyPart* parent, HostPart* earlier, HostPart** part) = 0;
  // A top-level part (a part's or an assembly's host part).
  virtual HRESULT CreatePart(HostAssemblyPart** part) = 0;
  // A container part under parent.
  virtual HRESULT CreateChildPart(HostAssemblyPart* parent, HostAssemblyPart** part) = 0;

 protected:
  ~HostModel() = default;
};
QX_DECLARE_IID(HostModel, 0xA8E7FCA4, 0x4F31, 0x4821, 0xBF, 0x38, 0xB7, 0xA4, 0x53, 0xCF, 0x54, 0x6E);
