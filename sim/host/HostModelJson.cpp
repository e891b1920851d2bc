/*
 * Turns a Recording into indented JSON text for one host model generation. Each part of that
 * generation whose parent is 0 is written by Writer::Part, which recurses into its children and
 * looks up its parameter, item, property and child ids in the recording's 1-based record vectors.
 * Bodies come from the part's builder through one BuilderIndex per part, with each face, edge and
 * vertex written with its entity data. Every event of the recording follows, not only those of the
 * generation. Reference keys pass through ReferenceText, which drops one trailing zero byte.
 */
#include "sim/host/HostModelJson.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "platform/TextConversion.h"
#include "sim/host/BodyTopology.h"

namespace simhost {
namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// Each Value type maps to its JSON counterpart, and Empty becomes null. Other, or a type outside
// the switch, falls through to an object holding only the VARIANT type, so a value the recorder
// could not read still shows which VARIANT type it had.
Json ValueJson(const Value& value) {
  switch (value.type) {
    case Value::Type::Empty: return nullptr;
    case Value::Type::Text: return Utf8(value.text);
    case Value::Type::Real: return value.real;
    case Value::Type::Integer: return value.integer;
    case Value::Type::Reals: return value.reals;
    case Value::Type::Texts: {
      Json texts = Json::array();
      for (const std::u16string& text : value.texts) texts.push_back(Utf8(text));
      return texts;
    }
    case Value::Type::Other: break;
  }
  return Json{{"vt", value.vt}};
}

// A flat array in stored order. An absent element becomes null, so every element keeps its
// position: element k of the matrix is element k of the array.
template <std::size_t N>
Json MatrixJson(const MatrixRecord<N>& matrix) {
  Json elements = Json::array();
  for (const std::optional<double>& element : matrix.elements)
    elements.push_back(element ? Json(*element) : Json(nullptr));
  return elements;
}

// An empty string for a value outside the enum.
const char* MadeName(PartRecord::Made made) {
  switch (made) {
    case PartRecord::Made::CreatePart: return "CreatePart";
    case PartRecord::Made::CreateChildPart: return "CreateChildPart";
    case PartRecord::Made::AttachGeometry: return "AttachGeometry";
    case PartRecord::Made::AttachSharedGeometry: return "AttachSharedGeometry";
  }
  return "";
}

// An empty string for a value outside the enum, as in MadeName.
const char* EventName(EventRecord::Type type) {
  switch (type) {
    case EventRecord::Type::Begin: return "begin";
    case EventRecord::Type::End: return "end";
    case EventRecord::Type::Progress: return "progress";
    case EventRecord::Type::Warning: return "warning";
    case EventRecord::Type::Error: return "error";
  }
  return "";
}

// An HRESULT as the platform's documents write it: 0x and eight hex digits.
std::string HResultText(HRESULT hr) {
  // Eleven bytes hold "0x", eight digits and the terminator. The unsigned cast prints a negative
  // HRESULT as its bit pattern, so E_FAIL shows as 0x80004005.
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned int>(hr));
  return text;
}

// Holds only a reference to the recording, so a Writer must not outlive it.
class Writer {
 public:
  explicit Writer(const Recording& recording) : r_(recording) {}

  // A key appears only when its value was recorded. Ids are 1-based, so id 3 reads element 2 of
  // the matching recording vector.
  Json Part(const PartRecord& part) const {
    Json j;
    j["id"] = part.id;
    j["made"] = MadeName(part.made);
    if (part.name) j["name"] = Utf8(*part.name);
    if (part.documentName) j["documentName"] = Utf8(*part.documentName);
    if (part.transform) j["transform"] = MatrixJson(*part.transform);
    // Only the last recorded unit system is written. Earlier entries are dropped.
    if (!part.unitSystems.empty()) j["unitSystem"] = part.unitSystems.back();
    if (part.volume) j["volume"] = *part.volume;
    if (part.centreOfGravity) j["centreOfGravity"] = *part.centreOfGravity;
    if (part.inertia) j["inertia"] = MatrixJson(*part.inertia);
    if (part.fingerprint) j["fingerprint"] = Utf8(*part.fingerprint);
    j["parameters"] = Each(part.parameters, [&](int id) { return Parameter(r_.parameters[id - 1]); });
    j["items"] = Each(part.items, [&](int id) { return Item(r_.items[id - 1]); });
    // Named selections are items too and are written by the same Item function.
    j["namedSelections"] = Each(part.namedSelections, [&](int id) { return Item(r_.items[id - 1]); });
    j["properties"] = Each(part.properties, [&](int id) { return Property(r_.properties[id - 1]); });
    if (part.sharedWith) j["sharedGeometryOf"] = *part.sharedWith;
    // Set to an empty array first, so "bodies" is present even for a part without a builder.
    j["bodies"] = Json::array();
    if (part.builder) {
      // Built once per part and shared by each of its bodies.
      const BuilderIndex index(r_, *part.builder);
      j["bodies"] = Each(BodiesOf(r_, *part.builder), [&](int id) { return Body(part, index, id); });
    }
    // Recursion: the JSON nesting follows the part tree, one level per child generation.
    j["children"] = Each(part.children, [&](int id) { return Part(r_.parts[id - 1]); });
    return j;
  }

 private:
  template <class F>
  static Json Each(const std::vector<int>& ids, F&& f) {
    Json list = Json::array();
    for (int id : ids) list.push_back(f(id));
    return list;
  }

  static Json Parameter(const ParameterRecord& p) {
    Json j;
    if (p.name) j["name"] = Utf8(*p.name);
    if (p.value) j["value"] = ValueJson(*p.value);
    if (p.upperTolerance) j["upperTolerance"] = ValueJson(*p.upperTolerance);
    if (p.lowerTolerance) j["lowerTolerance"] = ValueJson(*p.lowerTolerance);
    if (p.valueKind) j["valueKind"] = *p.valueKind;
    if (p.editable) j["editable"] = *p.editable;
    // Written whether or not the optional fields are present, unlike them.
    j["assembly"] = p.assembly;
    return j;
  }

  static Json Item(const ItemRecord& item) {
    Json j;
    j["kind"] = item.kind;
    j["name"] = Utf8(item.name);
    if (item.entityId) j["entity"] = *item.entityId;
    if (item.flag) j["flag"] = *item.flag;
    if (item.value) j["value"] = ValueJson(*item.value);
    if (item.copiedFrom) j["copiedFrom"] = *item.copiedFrom;
    return j;
  }

  static Json Property(const PropertyRecord& p) {
    Json j;
    j["type"] = p.type;
    j["name"] = Utf8(p.name);
    j["flag"] = p.flag;
    if (p.value) j["value"] = ValueJson(*p.value);
    return j;
  }

  // Id, kind, key and data of an entity.
  Json Entity(int id) const {
    // Every optional piece of data, and the key, appears only when the entity carries it.
    const EntityRecord& e = r_.Entity(id);
    Json j;
    j["id"] = id;
    j["kind"] = e.kind;
    if (e.reference) j["key"] = ReferenceText(*e.reference);
    if (!e.ints.empty()) j["ints"] = e.ints;
    if (!e.reals.empty()) j["reals"] = e.reals;
    if (e.probe) j["probe"] = Probe(*e.probe);
    if (e.facets) j["facets"] = Facets(*e.facets);
    return j;
  }

  static Json Facets(const FacetsRecord& facets) {
    Json j;
    // A failed facet query writes only the HRESULT text; vertices and triangles are left out.
    if (FAILED(facets.result)) {
      j["failure"] = HResultText(facets.result);
      return j;
    }
    j["vertices"] = facets.vertices;
    j["triangles"] = facets.triangles;
    return j;
  }

  static Json Probe(const ProbeRecord& probe) {
    Json j;
    j["parameter"] = probe.parameter;
    if (probe.point) j["point"] = *probe.point;
    if (probe.normal) j["normal"] = *probe.normal;
    if (probe.projectedParameter) {
      // A projection with a parameter but no point writes the point as three zeros.
      j["projection"] = {{"parameter", *probe.projectedParameter}, {"point", probe.projectedPoint.value_or(std::array<double, 3>{})}};
    }
    if (probe.length) j["length"] = *probe.length;
    if (!probe.failures.empty()) {
      // One entry per failed query, keyed by the query name, with its HRESULT as text.
      Json failures = Json::object();
      for (const auto& [query, hr] : probe.failures) failures[query] = HResultText(hr);
      j["failures"] = failures;
    }
    return j;
  }

  // The name the part gives the body: the value of its "Body Name:" selection.
  std::optional<Json> BodyName(const PartRecord& part, int body) const {
    // The first selection of kind 11 on this body that has a value wins; later matches are
    // ignored.
    for (int id : part.namedSelections) {
      const ItemRecord& item = r_.items[id - 1];
      if (item.kind == 11 && item.entityId == body && item.value) return ValueJson(*item.value);
    }
    return std::nullopt;
  }

  Json Body(const PartRecord& part, const BuilderIndex& index, int id) const {
    // Faces, edges and vertices all come from this one topology, so ids written across them agree.
    const BodyTopology topology = index.Topology(id);
    Json j;
    j["id"] = id;
    j["kind"] = r_.Entity(id).kind;
    if (auto name = BodyName(part, id)) j["name"] = *name;
    if (const auto& reference = r_.Entity(id).reference) j["key"] = ReferenceText(*reference);
    Json faces = Json::array();
    for (const FaceTopology& face : topology.faces) {
      Json f = Entity(face.id);
      // Parallel arrays: loopKinds[k] is the code of the loop whose edge ids are loops[k].
      Json loops = Json::array(), codes = Json::array();
      for (const LoopTopology& loop : face.loops) {
        loops.push_back(loop.edges);
        codes.push_back(loop.code);
      }
      f["loops"] = loops;
      f["loopKinds"] = codes;
      faces.push_back(f);
    }
    j["faces"] = faces;
    j["edges"] = Each(topology.edges, [&](int edge) {
      Json e = Entity(edge);
      // An edge lists its vertex ids as the builder index gives them.
      e["vertices"] = index.VerticesOf(edge);
      return e;
    });
    j["vertices"] = Each(topology.vertices, [&](int vertex) {
      const EntityRecord& v = r_.Entity(vertex);
      Json p;
      p["id"] = vertex;
      // Only the first three reals form the point. A vertex with fewer than three gets no point
      // key.
      if (v.reals.size() >= 3) p["point"] = {v.reals[0], v.reals[1], v.reals[2]};
      if (v.reference) p["key"] = ReferenceText(*v.reference);
      return p;
    });
    return j;
  }

  const Recording& r_;
};

// Each type writes only its own fields; warnings and errors share the text-only form.
Json EventJson(const EventRecord& event) {
  Json j;
  j["type"] = EventName(event.type);
  switch (event.type) {
    case EventRecord::Type::Begin:
      if (event.document) j["document"] = Utf8(*event.document);
      j["processId"] = event.processId;
      break;
    case EventRecord::Type::End:
      j["processId"] = event.processId;
      break;
    case EventRecord::Type::Progress:
      j["total"] = event.total;
      j["phase"] = event.phase;
      j["text"] = Utf8(event.text);
      break;
    case EventRecord::Type::Warning:
    case EventRecord::Type::Error:
      j["text"] = Utf8(event.text);
      break;
  }
  return j;
}

}  // namespace

// Removes at most one trailing zero byte: bytes "ab\0\0" become "ab\0". Empty bytes give empty
// text.
std::string ReferenceText(const std::vector<std::uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::string HostModelJson(const Recording& recording, int model) {
  const Writer writer(recording);
  Json parts = Json::array();
  for (const PartRecord& part : recording.parts)
    if (part.model == model && part.parent == 0) parts.push_back(writer.Part(part));
  Json events = Json::array();
  for (const EventRecord& event : recording.events) events.push_back(EventJson(event));
  Json root;
  root["parts"] = parts;
  root["events"] = events;
  // Reference keys are narrow text of the module's choosing; a byte that is
  // no UTF-8 must not stop the dump.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace simhost
