// What the recording host received, as plain structs a test can assert on.
// Everything is kept in the order it arrived; a field that never received a
// value stays empty (std::nullopt), so "not sent" and "sent as 0" differ.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ComPtr.h"
#include "host/IABrEvaluator.h"

namespace simhost {

// A VARIANT as the host received it.
struct Value {
  enum class Type {
    Empty,    // VT_EMPTY or VT_NULL
    Text,     // VT_BSTR
    Real,     // VT_R4, VT_R8
    Integer,  // VT_I1 ... VT_UI8, VT_INT, VT_UINT, VT_BOOL
    Reals,    // VT_DISPATCH holding a host double list
    Texts,    // VT_DISPATCH or VT_UNKNOWN holding a BSTR collection
    Other,    // any other type; only the type number is kept
  };
  Type type = Type::Empty;
  std::uint16_t vt = 0;  // the VARIANT's type number as given
  std::u16string text;
  double real = 0;
  std::int64_t integer = 0;
  std::vector<double> reals;
  std::vector<std::u16string> texts;
};

// An item of a part: made by HostPart::AddNamedSelection (entityId set) or
// HostAssemblyPart::AddItem (flag set), or copied by HostPart::AddItemCopy.
struct ItemRecord {
  int id = 0;
  int kind = 0;
  std::u16string name;
  std::optional<int> entityId;
  std::optional<int> flag;
  std::optional<Value> value;       // the last value set
  std::optional<int> copiedFrom;    // id of the item an AddItemCopy copied
};

struct ParameterRecord {
  int id = 0;
  std::optional<std::u16string> name;
  std::optional<Value> value;
  std::optional<Value> upperTolerance;
  std::optional<Value> lowerTolerance;
  std::optional<int> valueKind;
  std::optional<int> editable;
  bool assembly = false;  // added by AddAssemblyParameter rather than AddParameter
};

struct PropertyRecord {
  int id = 0;
  int type = 0;  // CreateProperty's first argument
  std::u16string name;
  int flag = 0;  // CreateProperty's third argument
  std::optional<Value> value;
};

// A 4x4 or 3x3 matrix as filled by SetElement (first index, second index):
// elements never set stay empty.
template <std::size_t N>
struct MatrixRecord {
  std::array<std::optional<double>, N * N> elements{};
  std::optional<double>& At(int first, int second) { return elements[first * N + second]; }
  const std::optional<double>& At(int first, int second) const { return elements[first * N + second]; }
};

// What the host asked an entity's evaluator after the transfer, and what it
// answered (ProbeEvaluators): a face at the middle of its parameter box, an
// edge or curve at t = 0.5. An answer is kept when its query succeeded;
// a failed query is listed with its HRESULT.
struct ProbeRecord {
  std::vector<double> parameter;  // the face's (u, v), or the edge's t
  std::optional<std::array<double, 3>> point;               // Evaluate
  std::optional<std::array<double, 3>> normal;              // EvaluateNormal (faces)
  std::optional<std::vector<double>> projectedParameter;    // ProjectPoint of point (faces)
  std::optional<std::array<double, 3>> projectedPoint;
  std::optional<double> length;                             // EdgeLength(0, 1) (edges and curves)
  std::vector<std::pair<std::string, HRESULT>> failures;    // query name, its result
};

// The facets the host read from a face's evaluator when it saved: x, y, z
// per vertex and three vertex indices per triangle, in the order the
// evaluator sent them; or the failure of the request.
struct FacetsRecord {
  HRESULT result = S_OK;
  std::vector<float> vertices;
  std::vector<std::int32_t> triangles;
};

// A host entity: what HostGeometryBuilder::CreateEntity made (role Entity),
// a context object of AddChild (role Child) or a link of FinishEntity (role
// Link). All three share one id space.
struct EntityRecord {
  enum class Role { Entity, Child, Link };
  int id = 0;
  Role role = Role::Entity;
  int builder = 0;  // id of the builder that made it
  // Entity
  int kind = 0;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  ComPtr<IABrEvaluator> evaluator;  // kept as the host keeps it
  std::optional<std::vector<std::uint8_t>> reference;  // bytes of SetReference
  // Read on save only, and only when the facets or the evaluators' answers
  // are asked for: held apart so that every record stays small without them.
  std::shared_ptr<const ProbeRecord> probe;    // the evaluator's answers, once probed
  std::shared_ptr<const FacetsRecord> facets;  // a faceted face's geometry, read on save
  // Child (AddChild) and Link (FinishEntity)
  int parent = 0;
  int code = 0;     // AddChild's code
  int flag = 0;     // the last argument of AddChild and FinishEntity
  // Link
  int child = 0;
  int context = 0;  // 0 when none was given
  int sense = 0;
  int relation = 0;
};

struct BuilderRecord {
  int id = 0;
  std::optional<int> mode;             // HostBuilderConfig::SetMode
  std::vector<int> entities;           // every id it made, in order (all roles)
  std::vector<std::size_t> bodyEnds;   // entities.size() at each EndBody
  std::vector<int> completes;          // arguments of Complete
};

struct PartRecord {
  enum class Made { CreatePart, CreateChildPart, AttachGeometry, AttachSharedGeometry };
  int id = 0;
  Made made = Made::CreatePart;
  int model = 0;   // the host model generation it belongs to (HostModel::Reset starts a new one)
  int parent = 0;  // 0 for a top-level part
  bool removed = false;  // taken out by RemoveChild
  std::optional<std::u16string> name;
  std::optional<std::u16string> documentName;
  std::optional<MatrixRecord<4>> transform;
  std::vector<int> unitSystems;  // every SetUnitSystem, in order
  std::optional<double> volume;
  std::optional<std::array<double, 3>> centreOfGravity;
  std::optional<MatrixRecord<3>> inertia;
  std::optional<std::u16string> fingerprint;
  std::vector<int> parameters;       // AddParameter, AddAssemblyParameter (ids into Recording::parameters)
  std::vector<int> items;            // AddItem, in order (ids into Recording::items)
  std::vector<int> namedSelections;  // AddNamedSelection and AddItemCopy, in order
  std::vector<int> properties;       // SetPropertySet (ids into Recording::properties)
  std::vector<int> children;  // parts made under it, in order
  std::optional<int> builder;       // AttachGeometry with a builder
  std::optional<int> sharedWith;    // AttachSharedGeometry: the earlier part
};

struct EventRecord {
  enum class Type { Begin, End, Progress, Warning, Error };
  Type type = Type::Progress;
  std::u16string text;                      // warning, error, progress
  std::optional<std::u16string> document;   // begin (empty when a null name was given)
  unsigned total = 0, phase = 0;            // progress
  std::uint32_t processId = 0;              // begin, end
};

// A file written by HostModel::SaveToFile.
struct SaveRecord {
  int model = 0;  // the host model generation written
  std::u16string path;
  int option1 = 0, option2 = 0;  // the two numbers passed after the path
  std::string json;
  double seconds = 0;  // the save's wall time: evaluators asked, facets read, file written
};

// A call of HostConnection::Connect.
struct ConnectRecord {
  std::u16string name;
  bool disconnected = false;
};

// A call on the named-selection manager: the operation's name and its
// argument (a number or a text).
struct ManagerCallRecord {
  std::string operation;
  std::optional<int> value;
  std::optional<std::u16string> text;
};

}  // namespace simhost
