/*
 * Implements the fixture's helpers over a simulated CAD session and a recording host. SetUp resets
 * the session and makes a new host; TearDown releases the named-selection helper, drops the host
 * and resets the session again. Events reach the manager through the host, and the other helpers
 * read back what the events left: the model's KVNS and KVAC parameters, the link's
 * StoredSelections, the highlighted selections and the host's recorded calls. ManagerMessages and
 * CreoMessages each keep a cursor into a recorded list, so each call returns only what was added
 * since the previous one.
 */
#include "NamedSelectionFixture.h"

#include <algorithm>

#include "host/INSManagerEvents.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/Selection.h"
#include "sim/host/MessageTexts.h"
#include "sim/host/RecordingSelectionManager.h"

namespace {

// Appends the edge's id only when it can be read, and always returns no error so the walk goes on
// to the next edge.
ProError CollectEdge(ProEdge edge, ProError, void* data) {
  int id = 0;
  if (ProEdgeIdGet(edge, &id) == PRO_TK_NO_ERROR) static_cast<std::vector<int>*>(data)->push_back(id);
  return PRO_TK_NO_ERROR;
}

// Carries the surface as well as the ids, because the edge visit of each contour needs the surface
// the contour belongs to.
struct ContourWalk {
  ProSurface surface;
  std::vector<int> edges;
};

// The edge visit's result is ignored, and no error is returned, so every contour of the surface is
// walked.
ProError WalkContour(ProContour contour, ProError, void* data) {
  auto* walk = static_cast<ContourWalk*>(data);
  ProContourEdgeVisit(walk->surface, contour, CollectEdge, nullptr, &walk->edges);
  return PRO_TK_NO_ERROR;
}

}  // namespace

std::u16string Decimal(int number) {
  // The digits are ASCII, so widening each char keeps the text; for example, -12 gives u"-12".
  const std::string text = std::to_string(number);
  return std::u16string(text.begin(), text.end());
}

std::u16string Join(std::initializer_list<std::u16string_view> parts) {
  std::u16string text;
  for (std::u16string_view part : parts) text += part;
  return text;
}

void NamedSelectionLinkTest::SetUp() {
  sim::Session::Reset();
  // The cursors go back to zero together with the session and the host, whose recorded lists start
  // empty again.
  managerMessagesSeen_ = 0;
  creoMessagesSeen_ = 0;
  host = std::make_unique<simhost::Recorder>();
}

void NamedSelectionLinkTest::TearDown() {
  ReleaseNamedSelectionHelper();
  host.reset();
  sim::Session::Reset();
}

sim::Model& NamedSelectionLinkTest::Show(sim::Model& model) {
  session().Show(model);
  return model;
}

void NamedSelectionLinkTest::Command() { OpenNamedSelectionManager(); }

CPENSHelper2& NamedSelectionLinkTest::Link() {
  CPENSHelper2* link = NamedSelectionLink();
  EXPECT_NE(link, nullptr);
  return *link;
}

// A direct selection of the item: it has no component path and no collection.
ProSelection NamedSelectionLinkTest::Item(sim::Model& owner, int type, int id) {
  const ProModelitem item{type, id, owner.Handle()};
  return session().NewSelection(nullptr, &item, nullptr);
}

// The item's owner is the component model at the end of the path, not the assembly, and the path
// travels with the selection.
ProSelection NamedSelectionLinkTest::Item(sim::Model& assembly, std::vector<int> path, int type, int id) {
  ProAsmcomppath components;
  EXPECT_EQ(ProAsmcomppathInit(assembly.Handle(), path.data(), static_cast<int>(path.size()), &components),
            PRO_TK_NO_ERROR);
  ProMdl owner = nullptr;
  EXPECT_EQ(ProAsmcomppathMdlGet(&components, &owner), PRO_TK_NO_ERROR);
  const ProModelitem item{type, id, owner};
  return session().NewSelection(&components, &item, nullptr);
}

void NamedSelectionLinkTest::Buffer(std::vector<ProSelection> selections) {
  // Replaces the whole buffer; anything left from an earlier step is gone.
  session().SelectionBuffer() = std::move(selections);
}

HRESULT NamedSelectionLinkTest::Fire(DISPID id, const std::vector<VariantHolder>& args) {
  return host->FireManagerEvent(id, args);
}

// The check goes through the host's own CheckSelection call, not through Fire, because it passes
// count in and gets it back.
HRESULT NamedSelectionLinkTest::Check(LONG& count) { return host->CheckSelection(count); }
HRESULT NamedSelectionLinkTest::Create(std::u16string name) {
  return Fire(_INSManagerEvents::DispidOnCreate, {VariantHolder(name), VariantHolder(LONG{0})});
}
HRESULT NamedSelectionLinkTest::Highlight(std::u16string name) {
  return Fire(_INSManagerEvents::DispidOnSelect, {VariantHolder(name)});
}
HRESULT NamedSelectionLinkTest::Replace(std::u16string name) {
  return Fire(_INSManagerEvents::DispidOnReplace, {VariantHolder(name)});
}
HRESULT NamedSelectionLinkTest::Rename(std::u16string from, std::u16string to) {
  return Fire(_INSManagerEvents::DispidOnRename, {VariantHolder(from), VariantHolder(to)});
}
HRESULT NamedSelectionLinkTest::Delete(std::u16string name) {
  return Fire(_INSManagerEvents::DispidOnDelete, {VariantHolder(name)});
}

HRESULT NamedSelectionLinkTest::CreateFromBuffer(std::u16string name) {
  LONG count = 0;
  const HRESULT checked = Check(count);
  // Only a failing HRESULT stops here; an S_FALSE from a refused check still goes on to the
  // create.
  if (FAILED(checked)) return checked;
  return Create(std::move(name));
}

void NamedSelectionLinkTest::StoreText(sim::Model& model, const std::u16string& name, std::u16string_view value) {
  // text{} zero-fills the value, so the copied characters are followed by a terminator.
  ProParamvalue text{};
  text.type = PRO_PARAM_STRING;
  std::copy(value.begin(), value.end(), text.stringValue);
  model.Parameters().Add(name, text);
}

// Only KVNS text parameters and KVAC integer parameters are collected; a KVAC value of 7 becomes
// u"7", and every other parameter is ignored.
std::map<std::u16string, std::u16string> NamedSelectionLinkTest::Stored(sim::Model& model) {
  std::map<std::u16string, std::u16string> stored;
  for (const sim::Parameter& p : model.Parameters().Items()) {
    if (p.name.rfind(u"KVNS", 0) == 0 && p.value.type == PRO_PARAM_STRING) stored[p.name] = p.value.stringValue;
    if (p.name.rfind(u"KVAC", 0) == 0 && p.value.type == PRO_PARAM_INTEGER) {
      const std::string number = std::to_string(p.value.intValue);
      stored[p.name] = std::u16string(number.begin(), number.end());
    }
  }
  return stored;
}

std::vector<std::u16string> NamedSelectionLinkTest::Listed() {
  std::vector<std::u16string> lines;
  for (const auto& [name, value] : Link().StoredSelections()) lines.push_back(name + u"=" + value);
  return lines;
}

std::vector<std::u16string> NamedSelectionLinkTest::ManagerMessages() {
  std::vector<std::u16string> keys;
  const auto& calls = host->Data().managerCalls;
  // The cursor also moves past calls that are not ShowMessage, so they are never looked at again.
  for (; managerMessagesSeen_ < calls.size(); ++managerMessagesSeen_) {
    const simhost::ManagerCallRecord& call = calls[managerMessagesSeen_];
    if (call.operation != "ShowMessage") continue;
    std::u16string key = call.text.value_or(u"");
    // Turns a shown text back into its key; a text missing from the table stays as it is, and if
    // several keys share a text, the last one in the table wins.
    for (const auto& [k, text] : simhost::MessageTable())
      if (text == key) key = std::u16string(k);
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> NamedSelectionLinkTest::CreoMessages() {
  std::vector<std::string> keys;
  const auto& messages = session().Messages();
  // Each call returns only the messages added since the previous call and moves the cursor to the
  // end.
  for (; creoMessagesSeen_ < messages.size(); ++creoMessagesSeen_) keys.push_back(messages[creoMessagesSeen_].key);
  return keys;
}

std::vector<ProModelitem> NamedSelectionLinkTest::Highlighted() {
  std::vector<ProModelitem> items;
  // Selections without an item, such as collections, are left out.
  for (ProSelection selection : session().HighlightedSelections())
    if (selection->item) items.push_back(*selection->item);
  return items;
}

// Counts every recorded call since the host was made; it ignores the message cursors.
int NamedSelectionLinkTest::ManagerCalls(std::string_view operation) const {
  return static_cast<int>(std::count_if(host->Data().managerCalls.begin(), host->Data().managerCalls.end(),
                                        [&](const simhost::ManagerCallRecord& c) { return c.operation == operation; }));
}

std::vector<int> NamedSelectionLinkTest::Surfaces(sim::Model& model, std::u16string_view feature) {
  return model.Geometry().ItemsOfFeature(model.FindFeature(feature)->id, PRO_ITEM_SURFACE);
}

std::vector<int> NamedSelectionLinkTest::EdgesOf(sim::Model& model, int surface) {
  // The ids come out in the order the contours and their edges are visited.
  ContourWalk walk{nullptr, {}};
  EXPECT_EQ(ProSurfaceInit(model.Handle(), surface, &walk.surface), PRO_TK_NO_ERROR);
  ProSurfaceContourVisit(walk.surface, WalkContour, nullptr, &walk);
  return walk.edges;
}
