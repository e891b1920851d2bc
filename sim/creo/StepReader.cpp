#include "sim/creo/StepReader.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPControl_Controller.hxx>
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
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDocStd_Document.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_MaterialTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "platform/TextConversion.h"
#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/LeakCheckPause.h"
#include "sim/creo/ModelName.h"
#include "sim/creo/NestingDepth.h"
#include "sim/creo/StepAssemblyCheck.h"
#include "sim/creo/StepDatum.h"
#include "sim/creo/StepFaultGuard.h"
#include "sim/creo/StepFileCheck.h"
#include "sim/creo/StepShapeCheck.h"
#include "sim/creo/StepTextReading.h"
#include "sim/creo/StepTransferRecord.h"

namespace sim {
namespace {

struct LengthUnit {
  const char* file;
  const char16_t* name;
  double metres;
};
constexpr LengthUnit kLengthUnits[] = {
    {"millimetre", u"mm", 0.001}, {"centimetre", u"cm", 0.01}, {"metre", u"m", 1.0},      {"inch", u"in", 0.0254},
    {"foot", u"ft", 0.3048},      {"micron", u"micron", 1e-6}, {"micrometre", u"micron", 1e-6}};

const LengthUnit& UnitOf(const TColStd_SequenceOfAsciiString& names) {
  for (int i = 1; i <= names.Length(); ++i) {
    std::string name = names(i).ToCString();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& unit : kLengthUnits)
      if (name == unit.file) return unit;
  }
  return kLengthUnits[0];
}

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

// Once per process: no messages on the console, and the translators and the
// document application made. They live for the process and OpenCASCADE
// frees them only in part at its end, so the leak checker is told not to
// count what they allocate.
void PrepareTranslators() {
  static const bool prepared = [] {
    const LeakCheckPause pause;
    Message::DefaultMessenger()->ChangePrinters().Clear();
    STEPCAFControl_Controller::Init();
    const Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) first;
    app->NewDocument("MDTV-XCAF", first);
    app->Close(first);
    return true;
  }();
  (void)prepared;
}

// Closes the document, first undoing the links between its layer and shape
// attributes, which hold each other and would outlive it.
void CloseDocument(const Handle(TDocStd_Document)& doc) {
  doc->Main().Root().ForgetAllAttributes(true);
  XCAFApp_Application::GetApplication()->Close(doc);
}

void ToMatrix(const TopLoc_Location& location, ProMatrix m) {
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
std::string WarningLine(const std::u16string& product, const std::u16string& fileName, const std::string& text) {
  return platform::ToUtf8(LegalModelName(product, fileName)) + ": " + text;
}

class DocumentBuilder {
 public:
  DocumentBuilder(const Handle(TDocStd_Document)& doc, CsysOfLabel csys, StepTransferRecord& record,
                  std::u16string fileName)
      : csys_(std::move(csys)),
        record_(record),
        fileName_(std::move(fileName)),
        shapes_(XCAFDoc_DocumentTool::ShapeTool(doc->Main())),
        layers_(XCAFDoc_DocumentTool::LayerTool(doc->Main())),
        materials_(XCAFDoc_DocumentTool::MaterialTool(doc->Main())) {}

  StepDocument Build(const std::u16string& fileName) {
    TDF_LabelSequence roots;
    shapes_->GetFreeShapes(roots);
    if (roots.IsEmpty()) throw GeomError("the reader found no part or assembly in the STEP file");
    if (roots.Length() == 1) {
      out_.root = Product(roots(1));
      return std::move(out_);
    }
    // Several products side by side: an assembly of them, named after the file.
    StepProduct top;
    top.name = fileName;
    top.assembly = true;
    for (int i = 1; i <= roots.Length(); ++i) {
      StepComponent component;
      component.product = Product(roots(i));
      ToMatrix(TopLoc_Location(), component.transform);
      top.components.push_back(component);
    }
    out_.products.push_back(std::move(top));
    out_.root = static_cast<int>(out_.products.size()) - 1;
    return std::move(out_);
  }

 private:
  // A product whose components are being read: an assembly.
  struct PendingProduct {
    TDF_Label label;
    std::string entry;
    StepProduct product;
    TDF_LabelSequence components;  // still to place, from next on
    int next = 1;
  };

  std::optional<int> Known(const TDF_Label& label) const {
    const auto known = productOf_.find(EntryOf(label));
    return known == productOf_.end() ? std::nullopt : std::optional<int>(known->second);
  }

  // The product of a label, each product after its components. The walk
  // keeps its own stack, so no nesting of the file's assemblies can exhaust
  // the program's.
  int Product(const TDF_Label& label) {
    if (const std::optional<int> known = Known(label)) return *known;
    std::vector<PendingProduct> path;
    path.push_back(Begin(label));
    int index = -1;
    while (!path.empty()) {
      PendingProduct& pending = path.back();
      if (pending.next > pending.components.Length()) {
        index = Finish(std::move(pending));
        path.pop_back();
        if (!path.empty()) Place(path.back(), index);
        continue;
      }
      TDF_Label referred;
      if (!shapes_->GetReferredShape(pending.components(pending.next), referred)) {
        ++pending.next;
      } else if (const std::optional<int> known = Known(referred)) {
        Place(pending, *known);
      } else if (std::any_of(path.begin(), path.end(), [&](const PendingProduct& p) { return p.label == referred; })) {
        throw GeomError(AssemblyContainsItself({platform::ToUtf8(NameOf(referred))}));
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
    StepProduct& product = pending.product;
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
        std::vector<StepFeature> features;
        AddFeatures(shape, features, product.name);
        for (auto& feature : features) {
          const auto layers = Layers(referred);
          feature.layers.insert(feature.layers.end(), layers.begin(), layers.end());
          product.features.push_back(std::move(feature));
        }
        if (product.material.empty()) ReadMaterial(referred, product);
      }
    } else {
      AddFeatures(shapes_->GetShape(label), product.features, product.name);
      AddSubShapeLayers(label, product.features);
      // The writer may tie the product's material to one of its bodies.
      TDF_LabelSequence subShapes;
      shapes_->GetSubShapes(label, subShapes);
      for (int i = 1; i <= subShapes.Length() && product.material.empty(); ++i) ReadMaterial(subShapes(i), product);
    }
    return pending;
  }

  int Finish(PendingProduct&& pending) {
    AddCoordinateSystems(pending.entry, pending.product);
    out_.products.push_back(std::move(pending.product));
    const int index = static_cast<int>(out_.products.size()) - 1;
    productOf_[pending.entry] = index;
    return index;
  }

  static std::string EntryOf(const TDF_Label& label) {
    TCollection_AsciiString entry;
    TDF_Tool::Entry(label, entry);
    return entry.ToCString();
  }

  void AddCoordinateSystems(const std::string& entry, StepProduct& product) const {
    const auto found = csys_.find(entry);
    if (found == csys_.end()) return;
    for (const Csys& csys : found->second) {
      const gp_Pnt o = csys.frame.Location();
      const gp_Dir x = csys.frame.XDirection();
      const gp_Dir z = csys.frame.Direction();
      product.features.push_back({csys.name, PRO_ITEM_CSYS,
                                  StepDatumCsys({o.X(), o.Y(), o.Z()}, {x.X(), x.Y(), x.Z()}, {z.X(), z.Y(), z.Z()},
                                                csys.name),
                                  csys.layers});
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
  void AddFeatures(const TopoDS_Shape& shape, std::vector<StepFeature>& features, const std::u16string& product) {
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

  void AddShape(const TopoDS_Shape& shape, const StepShapeCheck& check, std::vector<StepFeature>& features) {
    if (MadeFromSolid(shape))
      AddSolid(shape, check, features);
    else
      AddFeature(shape, check, features);
  }

  void AddWires(Handle(TopTools_HSequenceOfShape) edges, const StepShapeCheck& check,
                std::vector<StepFeature>& features) {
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
  void AddFeature(const TopoDS_Shape& shape, const StepShapeCheck& check, std::vector<StepFeature>& features) {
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
        features.push_back({u"", PRO_ITEM_CURVE,
                            [shape](GeomBuild& build, const GeomValueLookup&) {
                              build.State().curves.push_back({build.CurrentFeature(), shape, {}});
                            },
                            {}});
        shapesOfFeatures_.push_back(shape);
        return;
      default:
        return;
    }
  }

  void AddSolid(const TopoDS_Shape& shape, const StepShapeCheck& check, std::vector<StepFeature>& features) {
    const StepCheckedShape checked = check.Solid(shape);
    if (!checked.solid) {
      AddQuilt(shape, checked.shape, features);
      return;
    }
    const TopoDS_Shape solid = checked.shape;
    features.push_back({u"", PRO_ITEM_SURFACE,
                        [solid](GeomBuild& build, const GeomValueLookup&) { build.State().Include(solid); }, {}});
    shapesOfFeatures_.push_back(shape);
  }

  // The quilt the file's shape became (null: none); the file's shape names it.
  void AddQuilt(const TopoDS_Shape& shape, const TopoDS_Shape& quilt, std::vector<StepFeature>& features) {
    if (quilt.IsNull()) return;
    features.push_back({u"", PRO_ITEM_QUILT,
                        [quilt](GeomBuild& build, const GeomValueLookup&) {
                          build.State().quilts.push_back({build.CurrentFeature(), quilt, {}});
                        },
                        {}});
    shapesOfFeatures_.push_back(shape);
  }

  void Warn(const std::u16string& product, const std::string& text) {
    out_.warnings.push_back(WarningLine(product, fileName_, text));
  }

  // Names and layers the file gives the part's own bodies, shells and wires.
  void AddSubShapeLayers(const TDF_Label& label, std::vector<StepFeature>& features) {
    TDF_LabelSequence subShapes;
    shapes_->GetSubShapes(label, subShapes);
    const size_t first = shapesOfFeatures_.size() - features.size();
    for (int i = 1; i <= subShapes.Length(); ++i) {
      const TopoDS_Shape shape = shapes_->GetShape(subShapes(i));
      for (size_t f = 0; f < features.size(); ++f) {
        if (!shapesOfFeatures_[first + f].IsSame(shape)) continue;
        const auto layers = Layers(subShapes(i));
        features[f].layers.insert(features[f].layers.end(), layers.begin(), layers.end());
        const std::u16string name = NameOf(subShapes(i));
        if (!IsUnnamed(name)) features[f].name = name;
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
  Handle(XCAFDoc_ShapeTool) shapes_;
  Handle(XCAFDoc_LayerTool) layers_;
  Handle(XCAFDoc_MaterialTool) materials_;
  std::map<std::string, int> productOf_;
  std::vector<TopoDS_Shape> shapesOfFeatures_;
  StepDocument out_;
};

std::u16string FileStem(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return Text(TCollection_ExtendedString(stem.c_str(), true));
}

// What the reader said of the entities it repaired or left out, each with
// the model of its product (the file's top one when no product holds it),
// before what the conversion said of the shapes it made of them.
void AddReaderNotes(STEPCAFControl_Reader& reader, StepTransferRecord& record, StepDocument& document,
                    const std::u16string& fileName) {
  std::vector<std::string> notes;
  for (const StepReaderNote& note : record.Notes()) {
    const std::optional<TDF_Label> label = LabelOf(reader, note.product);
    notes.push_back(WarningLine(label ? NameOf(*label) : document.products[document.root].name, fileName, note.text));
  }
  document.warnings.insert(document.warnings.begin(), notes.begin(), notes.end());
}

// The file whole, for the check and then the reader: what is checked is
// what is read.
std::string FileText(const std::string& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GeomError(std::string("cannot open the STEP file: ") + std::strerror(errno));
  std::string text;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw GeomError(std::string("cannot read the STEP file: ") + std::strerror(errno));
  return text;
}

// The products as the session will make them: the top assembly made for
// several products side by side adds a level to those the file checked.
void CheckNesting(const StepDocument& document) {
  HoldsGraph graph;
  std::vector<std::uint32_t> held;
  for (const StepProduct& product : document.products) {
    held.clear();
    for (const StepComponent& component : product.components) held.push_back(static_cast<std::uint32_t>(component.product));
    graph.Add(held);
  }
  const Nesting nesting = MeasureNesting(graph);
  if (!nesting.cycle.empty()) {
    std::vector<std::string> names;
    for (const std::uint32_t product : nesting.cycle) names.push_back(platform::ToUtf8(document.products[product].name));
    throw GeomError(AssemblyContainsItself(names));
  }
  if (nesting.depth > kAssemblyDepthLimit)
    throw GeomError(AssemblyTooDeep(platform::ToUtf8(document.products[nesting.deepest].name), nesting.depth));
}

StepDocument ReadDocument(const std::string& path) {
  PrepareTranslators();
  const std::string text = FileText(path);
  const StepFileCheck check = CheckStepText(text);
  if (!check.problem.empty()) throw GeomError(check.problem);
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  reader.SetLayerMode(true);
  reader.SetMatMode(true);
  reader.SetColorMode(false);
  Handle(TDocStd_Document) doc;
  const LengthUnit* unit = nullptr;
  {
    StepFaultGuard guard;
    ReadStepText(reader, std::string_view(text).substr(check.readerStart), path, guard);
    TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
    reader.ChangeReader().FileUnits(lengths, angles, solidAngles);
    unit = &UnitOf(lengths);
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    // Read in the file's own unit, so the model's coordinates are the file's.
    XCAFDoc_DocumentTool::SetLengthUnit(doc, unit->metres);
    try {
      TransferStepText(reader, doc, guard);
    } catch (...) {
      CloseDocument(doc);
      throw;
    }
  }
  StepDocument document;
  try {
    const CsysOfLabel csys = ReadCoordinateSystems(reader);
    StepTransferRecord record(reader.ChangeReader().WS());
    document = DocumentBuilder(doc, csys, record, FileStem(path)).Build(FileStem(path));
    AddReaderNotes(reader, record, document, FileStem(path));
  } catch (...) {
    CloseDocument(doc);
    throw;
  }
  CloseDocument(doc);
  CheckNesting(document);
  document.lengthUnit = unit->name;
  // What the check said of the file's text comes before what was read of it.
  document.warnings.insert(document.warnings.begin(), check.warnings.begin(), check.warnings.end());
  return document;
}

}  // namespace

StepDocument ReadStepFile(const std::string& path) {
  return AsGeomError([&] { return ReadDocument(path); });
}

}  // namespace sim
