#include "sim/step/child/StepDocumentBuilder.h"

#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_Direction.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_Representation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepVisual_PresentationLayerAssignment.hxx>
#include <Transfer_TransientProcess.hxx>
#include <TransferBRep.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDocStd_Document.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopTools_DataMapOfShapeListOfInteger.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_MaterialTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/TextConversion.h"
#include "sim/step/StepReadError.h"
#include "sim/step/child/StepShapeCheck.h"
#include "sim/step/child/StepTransferRecord.h"

namespace simstep {
namespace {

std::u16string Text(const TCollection_ExtendedString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.ToExtString()), static_cast<size_t>(text.Length()));
}

std::u16string NameOf(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  return label.FindAttribute(TDataStd_Name::GetID(), name) ? Text(name->Get()) : std::u16string();
}

// The names the reader gives shapes that have none in the file.
bool IsUnnamed(const std::u16string& name) {
  static const char16_t* const kDefaults[] = {u"SOLID", u"SHELL", u"COMPOUND", u"COMPSOLID", u"FACE", u"WIRE", u"EDGE", u"VERTEX"};
  if (name.empty()) return true;
  return std::any_of(std::begin(kDefaults), std::end(kDefaults), [&](const char16_t* d) { return name == d; });
}

void ToMatrix(const TopLoc_Location& location, StepTransform& m) {
  const gp_Trsf trsf = location.Transformation();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = trsf.Value(c + 1, r + 1);
  const gp_XYZ origin = trsf.TranslationPart();
  m[3][0] = origin.X();
  m[3][1] = origin.Y();
  m[3][2] = origin.Z();
  m[0][3] = m[1][3] = m[2][3] = 0;
  m[3][3] = 1;
}

std::u16string AsciiText(const Handle(TCollection_HAsciiString)& text) {
  return text.IsNull() ? std::u16string() : Text(TCollection_ExtendedString(text->ToCString(), true));
}

// A coordinate system of a product, in the product's own coordinates.
struct Csys {
  std::u16string name;
  gp_Ax2 frame;
  std::vector<std::u16string> layers;
};

// The product's coordinate systems by the entry of its label in the document.
using CsysOfLabel = std::map<std::string, std::vector<Csys>>;

std::optional<gp_Ax2> FrameOf(const Handle(StepGeom_Axis2Placement3d)& placement) {
  const Handle(StepGeom_CartesianPoint) location = placement->Location();
  if (location.IsNull() || location->NbCoordinates() != 3) return std::nullopt;
  const auto direction = [](const Handle(StepGeom_Direction)& d, gp_XYZ fallback) {
    if (d.IsNull() || d->NbDirectionRatios() != 3) return fallback;
    return gp_XYZ(d->DirectionRatiosValue(1), d->DirectionRatiosValue(2), d->DirectionRatiosValue(3));
  };
  const gp_XYZ z = direction(placement->HasAxis() ? placement->Axis() : nullptr, gp_XYZ(0, 0, 1));
  const gp_XYZ x = direction(placement->HasRefDirection() ? placement->RefDirection() : nullptr, gp_XYZ(1, 0, 0));
  if (z.Modulus() < gp::Resolution() || x.Modulus() < gp::Resolution() || gp_Dir(z).IsParallel(gp_Dir(x), 1e-9))
    return std::nullopt;
  return gp_Ax2(gp_Pnt(location->CoordinatesValue(1), location->CoordinatesValue(2), location->CoordinatesValue(3)),
                gp_Dir(z), gp_Dir(x));
}

// The document's label of a product of the file, when the reader made one.
std::optional<TDF_Label> LabelOf(STEPCAFControl_Reader& reader, const Handle(StepBasic_ProductDefinition)& product) {
  if (product.IsNull()) return std::nullopt;
  const Handle(Transfer_TransientProcess) process = reader.ChangeReader().WS()->TransferReader()->TransientProcess();
  const TopoDS_Shape result = TransferBRep::ShapeResult(process, product);
  TDF_Label label;
  if (result.IsNull() || !reader.GetShapeLabelMap().Find(result, label)) return std::nullopt;
  return label;
}

// Axis placements that name a coordinate system: those of a product's shape
// representation that have a name or sit on a layer. (The unnamed placements
// a writer puts in every representation are its origin and the places of
// its components.)
CsysOfLabel ReadCoordinateSystems(STEPCAFControl_Reader& reader) {
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  const Handle(Interface_InterfaceModel) model = session->Model();
  std::map<const Standard_Transient*, std::vector<std::u16string>> layersOf;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const auto layer = Handle(StepVisual_PresentationLayerAssignment)::DownCast(model->Value(i));
    if (layer.IsNull()) continue;
    for (int k = 1; k <= layer->NbAssignedItems(); ++k) {
      const Handle(Standard_Transient) item = layer->AssignedItemsValue(k).Value();
      if (!Handle(StepGeom_Axis2Placement3d)::DownCast(item).IsNull())
        layersOf[item.get()].push_back(AsciiText(layer->Name()));
    }
  }
  CsysOfLabel found;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const auto definition = Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(model->Value(i));
    if (definition.IsNull() || definition->UsedRepresentation().IsNull()) continue;
    const auto shape =
        Handle(StepRepr_ProductDefinitionShape)::DownCast(definition->Definition().PropertyDefinition());
    if (shape.IsNull()) continue;
    const std::optional<TDF_Label> label = LabelOf(reader, shape->Definition().ProductDefinition());
    if (!label) continue;
    TCollection_AsciiString entry;
    TDF_Tool::Entry(*label, entry);
    const Handle(StepRepr_Representation) representation = definition->UsedRepresentation();
    for (int k = 1; k <= representation->NbItems(); ++k) {
      const auto placement = Handle(StepGeom_Axis2Placement3d)::DownCast(representation->ItemsValue(k));
      if (placement.IsNull()) continue;
      const auto layers = layersOf.find(placement.get());
      std::u16string name = AsciiText(placement->Name());
      if (name.empty() && layers == layersOf.end()) continue;
      const std::optional<gp_Ax2> frame = FrameOf(placement);
      if (!frame) continue;
      std::vector<Csys>& csys = found[entry.ToCString()];
      if (name.empty()) name = u"CS" + Text(TCollection_ExtendedString(static_cast<int>(csys.size() + 1)));
      csys.push_back({name, *frame, layers == layersOf.end() ? std::vector<std::u16string>{} : layers->second});
    }
  }
  return found;
}

// A warning of the import: the model the product becomes, and what befell
// one of its shapes.
std::string WarningLine(const StepImportRules& rules, const std::u16string& product, const std::u16string& fileName,
                        const std::string& text) {
  return platform::ToUtf8(rules.modelName(product, fileName)) + ": " + text;
}

StepFeature Shaped(StepFeature::Kind kind, const TopoDS_Shape& shape) {
  StepFeature feature;
  feature.kind = kind;
  feature.shape = shape;
  return feature;
}

// The features of a product as they are found, each with the file's shape
// it was made from.
struct ProductFeatures {
  std::vector<StepFeature> list;
  std::vector<TopoDS_Shape> fileShapes;

  void Add(StepFeature feature, TopoDS_Shape from) {
    list.push_back(std::move(feature));
    fileShapes.push_back(std::move(from));
  }
};

class DocumentBuilder {
 public:
  DocumentBuilder(const Handle(TDocStd_Document)& doc, CsysOfLabel csys, StepTransferRecord& record,
                  std::u16string fileName, const StepImportRules& rules)
      : csys_(std::move(csys)),
        record_(record),
        fileName_(std::move(fileName)),
        rules_(rules),
        shapes_(XCAFDoc_DocumentTool::ShapeTool(doc->Main())),
        layers_(XCAFDoc_DocumentTool::LayerTool(doc->Main())),
        materials_(XCAFDoc_DocumentTool::MaterialTool(doc->Main())) {}

  StepDocument Build() {
    TDF_LabelSequence roots;
    shapes_->GetFreeShapes(roots);
    if (roots.IsEmpty()) throw StepReadError("the reader found no part or assembly in the STEP file");
    StepDocument& document = out_;
    if (roots.Length() == 1) {
      document.root = Product(roots(1));
      return std::move(out_);
    }
    // Several products side by side: an assembly of them, named after the file.
    StepProduct top;
    top.name = fileName_;
    top.assembly = true;
    for (int i = 1; i <= roots.Length(); ++i) {
      StepComponent component;
      component.product = Product(roots(i));
      ToMatrix(TopLoc_Location(), component.transform);
      top.components.push_back(component);
    }
    document.products.push_back(std::move(top));
    document.root = static_cast<int>(document.products.size()) - 1;
    return std::move(out_);
  }

 private:
  // A product whose components are being read: an assembly.
  struct PendingProduct {
    TDF_Label label;
    int index = 0;  // in the document
    std::string entry;
    StepProduct product;
    ProductFeatures features;
    TDF_LabelSequence components;  // still to place, from next on
    int next = 1;
  };

  std::optional<int> Known(const TDF_Label& label) const {
    const auto known = productOf_.find(EntryOf(label));
    return known == productOf_.end() ? std::nullopt : std::optional<int>(known->second);
  }

  // The product of a label, each finished after its components. A product
  // has its place from the moment it is begun, so that a component of a
  // product still being read (an assembly that contains itself, which the
  // session then refuses) refers to it instead of being read again. The
  // walk keeps its own stack, so no nesting of the file's assemblies can
  // exhaust the program's.
  int Product(const TDF_Label& label) {
    if (const std::optional<int> known = Known(label)) return *known;
    std::vector<PendingProduct> path;
    path.push_back(Begin(label));
    const int index = path.back().index;
    while (!path.empty()) {
      PendingProduct& pending = path.back();
      if (pending.next > pending.components.Length()) {
        const int finished = pending.index;
        Finish(std::move(pending));
        path.pop_back();
        if (!path.empty()) Place(path.back(), finished);
        continue;
      }
      TDF_Label referred;
      if (!shapes_->GetReferredShape(pending.components(pending.next), referred)) {
        throw StepReadError("the STEP reader gave the assembly \"" + platform::ToUtf8(pending.product.name) +
                        "\" a component without its product, so the component would be dropped");
      }
      if (const std::optional<int> known = Known(referred)) {
        Place(pending, *known);
      } else {
        path.push_back(Begin(referred));
      }
    }
    return index;
  }

  void Place(PendingProduct& assembly, int product) {
    StepComponent component;
    component.product = product;
    ToMatrix(shapes_->GetLocation(assembly.components(assembly.next)), component.transform);
    assembly.product.components.push_back(component);
    ++assembly.next;
  }

  // A product read but for its components; a part or a product of its own
  // shapes has none to read.
  PendingProduct Begin(const TDF_Label& label) {
    PendingProduct pending;
    pending.label = label;
    pending.entry = EntryOf(label);
    pending.index = static_cast<int>(out_.products.size());
    out_.products.emplace_back();
    productOf_[pending.entry] = pending.index;
    StepProduct& product = pending.product;
    ProductFeatures& features = pending.features;
    product.name = NameOf(label);
    product.layers = Layers(label);
    ReadMaterial(label, product);
    TDF_LabelSequence components;
    shapes_->GetComponents(label, components);
    if (shapes_->IsAssembly(label) && !HoldsOnlyOwnShapes(label, components)) {
      product.assembly = true;
      pending.components = components;
    } else if (shapes_->IsAssembly(label)) {
      for (int i = 1; i <= components.Length(); ++i) {
        TDF_Label referred;
        if (!shapes_->GetReferredShape(components(i), referred)) continue;
        const TopoDS_Shape shape = shapes_->GetShape(referred).Moved(shapes_->GetLocation(components(i)));
        const std::size_t first = features.list.size();
        AddFeatures(shape, features, product.name);
        const auto layers = Layers(referred);
        for (std::size_t f = first; f < features.list.size(); ++f)
          features.list[f].layers.insert(features.list[f].layers.end(), layers.begin(), layers.end());
        if (product.material.empty()) ReadMaterial(referred, product);
      }
    } else {
      AddFeatures(shapes_->GetShape(label), features, product.name);
      AddSubShapeLayers(label, features);
      // The writer may tie the product's material to one of its bodies.
      TDF_LabelSequence subShapes;
      shapes_->GetSubShapes(label, subShapes);
      for (int i = 1; i <= subShapes.Length() && product.material.empty(); ++i) ReadMaterial(subShapes(i), product);
    }
    return pending;
  }

  void Finish(PendingProduct&& pending) {
    AddCoordinateSystems(pending.entry, pending.features);
    pending.product.features = std::move(pending.features.list);
    out_.products[pending.index] = std::move(pending.product);
  }

  static std::string EntryOf(const TDF_Label& label) {
    TCollection_AsciiString entry;
    TDF_Tool::Entry(label, entry);
    return entry.ToCString();
  }

  void AddCoordinateSystems(const std::string& entry, ProductFeatures& features) const {
    const auto found = csys_.find(entry);
    if (found == csys_.end()) return;
    for (const Csys& csys : found->second) {
      const gp_Pnt o = csys.frame.Location();
      const gp_Dir x = csys.frame.XDirection();
      const gp_Dir z = csys.frame.Direction();
      StepFeature feature;
      feature.name = csys.name;
      feature.kind = StepFeature::Kind::kCsys;
      feature.csys = {o.X(), o.Y(), o.Z(), x.X(), x.Y(), x.Z(), z.X(), z.Y(), z.Z()};
      feature.layers = csys.layers;
      features.Add(std::move(feature), {});
    }
  }

  // An assembly whose components are unnamed shapes that no one else uses.
  bool HoldsOnlyOwnShapes(const TDF_Label& label, const TDF_LabelSequence& components) {
    if (components.IsEmpty()) return false;
    for (int i = 1; i <= components.Length(); ++i) {
      TDF_Label referred;
      if (!shapes_->GetReferredShape(components(i), referred)) return false;
      if (shapes_->IsAssembly(referred) || !IsUnnamed(NameOf(referred))) return false;
      TDF_LabelSequence users;
      shapes_->GetUsers(referred, users);
      for (int u = 1; u <= users.Length(); ++u)
        if (users(u).Father() != label) return false;
    }
    return true;
  }

  // The features of a shape of the product, each shape checked first: what
  // is left out makes no feature, a solid that is not closed makes a quilt.
  // A file keeps a free wire as loose edges; the edges of one compound that
  // meet end to end are one wire again. Compounds nest as deep as the file
  // has them, so they are walked with a stack of their own.
  void AddFeatures(const TopoDS_Shape& shape, ProductFeatures& features, const std::u16string& product) {
    if (shape.IsNull()) return;
    const StepShapeCheck check([this](const TopoDS_Shape& s) { return record_.Describe(s); },
                               [this, &product](const std::string& text) { Warn(product, text); });
    struct OpenCompound {
      TopoDS_Iterator children;
      Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    };
    std::vector<OpenCompound> open;
    const auto add = [&](const TopoDS_Shape& s) {
      if (s.ShapeType() == TopAbs_COMPOUND && !MadeFromSolid(s))
        open.push_back({TopoDS_Iterator(s)});
      else
        AddShape(s, check, features);
    };
    add(shape);
    while (!open.empty()) {
      OpenCompound& compound = open.back();
      if (!compound.children.More()) {
        Handle(TopTools_HSequenceOfShape) edges = compound.edges;
        open.pop_back();
        AddWires(edges, check, features);
        continue;
      }
      const TopoDS_Shape child = compound.children.Value();
      compound.children.Next();
      if (child.ShapeType() == TopAbs_EDGE)
        compound.edges->Append(child);
      else
        add(child);
    }
  }

  // A solid of the file that the reader could make only into shells or faces.
  bool MadeFromSolid(const TopoDS_Shape& shape) {
    const TopAbs_ShapeEnum type = shape.ShapeType();
    return type != TopAbs_SOLID && type != TopAbs_COMPSOLID && !TopExp_Explorer(shape, TopAbs_SOLID).More() &&
           record_.MadeFromSolid(shape);
  }

  void AddShape(const TopoDS_Shape& shape, const StepShapeCheck& check, ProductFeatures& features) {
    if (MadeFromSolid(shape))
      AddSolid(shape, check, features);
    else
      AddFeature(shape, check, features);
  }

  void AddWires(Handle(TopTools_HSequenceOfShape) edges, const StepShapeCheck& check,
                ProductFeatures& features) {
    if (edges->IsEmpty()) return;
    Handle(TopTools_HSequenceOfShape) wires;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, Precision::Confusion(), false, wires);
    for (int i = 1; i <= wires->Length(); ++i) {
      TopoDS_Iterator single(wires->Value(i));
      const TopoDS_Shape& first = single.Value();
      single.Next();
      AddShape(single.More() ? wires->Value(i) : first, check, features);
    }
  }

  // A shape that is no compound: the feature it makes.
  void AddFeature(const TopoDS_Shape& shape, const StepShapeCheck& check, ProductFeatures& features) {
    switch (shape.ShapeType()) {
      case TopAbs_COMPSOLID:
      case TopAbs_SOLID:
        AddSolid(shape, check, features);
        return;
      case TopAbs_SHELL:
      case TopAbs_FACE:
        AddQuilt(shape, check.Quilt(shape), features);
        return;
      case TopAbs_WIRE:
      case TopAbs_EDGE:
        features.Add(Shaped(StepFeature::Kind::kCurve, shape), shape);
        return;
      default:
        return;
    }
  }

  void AddSolid(const TopoDS_Shape& shape, const StepShapeCheck& check, ProductFeatures& features) {
    const StepCheckedShape checked = check.Solid(shape);
    if (!checked.solid) {
      AddQuilt(shape, checked.shape, features);
      return;
    }
    features.Add(Shaped(StepFeature::Kind::kSolid, checked.shape), shape);
  }

  // The quilt the file's shape became (null: none); the file's shape names it.
  void AddQuilt(const TopoDS_Shape& shape, const TopoDS_Shape& quilt, ProductFeatures& features) {
    if (quilt.IsNull()) return;
    features.Add(Shaped(StepFeature::Kind::kQuilt, quilt), shape);
  }

  void Warn(const std::u16string& product, const std::string& text) {
    out_.warnings.push_back(WarningLine(rules_, product, fileName_, text));
  }

  // Names and layers the file gives the part's own bodies, shells and wires.
  void AddSubShapeLayers(const TDF_Label& label, ProductFeatures& features) {
    TDF_LabelSequence subShapes;
    shapes_->GetSubShapes(label, subShapes);
    if (subShapes.IsEmpty()) return;
    // The features made from each file shape, found by the shape itself
    // (the same shape and place), so that a file naming or layering every
    // body costs one look-up per sub-shape, not a pass over all features.
    TopTools_DataMapOfShapeListOfInteger madeFrom;
    for (size_t f = 0; f < features.list.size(); ++f) {
      const TopoDS_Shape& from = features.fileShapes[f];
      if (from.IsNull()) continue;
      if (!madeFrom.IsBound(from)) madeFrom.Bind(from, TColStd_ListOfInteger());
      madeFrom.ChangeFind(from).Append(static_cast<int>(f));
    }
    for (int i = 1; i <= subShapes.Length(); ++i) {
      const TColStd_ListOfInteger* made = madeFrom.Seek(shapes_->GetShape(subShapes(i)));
      if (!made) continue;
      for (const int f : *made) {
        StepFeature& feature = features.list[static_cast<size_t>(f)];
        const auto layers = Layers(subShapes(i));
        feature.layers.insert(feature.layers.end(), layers.begin(), layers.end());
        const std::u16string name = NameOf(subShapes(i));
        if (!IsUnnamed(name)) feature.name = name;
      }
    }
  }

  std::vector<std::u16string> Layers(const TDF_Label& label) {
    std::vector<std::u16string> names;
    Handle(TColStd_HSequenceOfExtendedString) layers;
    if (layers_->GetLayers(label, layers) && !layers.IsNull())
      for (int i = 1; i <= layers->Length(); ++i) names.push_back(Text(layers->Value(i)));
    return names;
  }

  void ReadMaterial(const TDF_Label& label, StepProduct& product) {
    Handle(TDataStd_TreeNode) node;
    if (!label.FindAttribute(XCAFDoc::MaterialRefGUID(), node) || !node->HasFather()) return;
    Handle(TCollection_HAsciiString) name, description, densityName, densityType;
    double density = 0;
    if (!materials_->GetMaterial(node->Father()->Label(), name, description, density, densityName, densityType)) return;
    if (name.IsNull()) return;
    product.material = Text(TCollection_ExtendedString(name->ToCString(), true));
    product.density = density;
  }

  CsysOfLabel csys_;
  StepTransferRecord& record_;
  std::u16string fileName_;
  const StepImportRules& rules_;
  Handle(XCAFDoc_ShapeTool) shapes_;
  Handle(XCAFDoc_LayerTool) layers_;
  Handle(XCAFDoc_MaterialTool) materials_;
  std::map<std::string, int> productOf_;
  StepDocument out_;
};

// What the reader said of the entities it repaired or left out, each with
// the model of its product (the file's top one when no product holds it),
// before what the conversion said of the shapes it made of them.
void AddReaderNotes(STEPCAFControl_Reader& reader, StepTransferRecord& record, StepDocument& document,
                    const std::u16string& fileName, const StepImportRules& rules) {
  std::vector<std::string> notes;
  for (const StepReaderNote& note : record.Notes()) {
    const std::optional<TDF_Label> label = LabelOf(reader, note.product);
    notes.push_back(
        WarningLine(rules, label ? NameOf(*label) : document.products[document.root].name, fileName, note.text));
  }
  document.warnings.insert(document.warnings.begin(), notes.begin(), notes.end());
}

}  // namespace

StepDocument BuildStepDocument(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc,
                               const std::u16string& fileName, const StepImportRules& rules) {
  const CsysOfLabel csys = ReadCoordinateSystems(reader);
  StepTransferRecord record(reader.ChangeReader().WS());
  StepDocument document = DocumentBuilder(doc, csys, record, fileName, rules).Build();
  AddReaderNotes(reader, record, document, fileName, rules);
  return document;
}

}  // namespace simstep
