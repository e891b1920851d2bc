// The documents a STEP file names as where its products' shapes are: none
// is read, and none is looked for. Handed a reference to a document file,
// the reader's transfer looks on disk for the file it names (access(), for
// every reference of the file, before it asks whether it read the document
// already), and its warning names the document file's own id where the
// file names another: the transfer is handed no reference it would look
// for, and the warning names the file the reference names.
#include <STEPCAFControl_Reader.hxx>
#include <STEPConstruct_ExternRefs.hxx>
#include <STEPControl_Reader.hxx>
#include <XSControl_WorkSession.hxx>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/step/child/ReaderRoad.h"
#include "sim/step/child/StepExternalDocuments.h"
#include "sim/step/child/XdeReaderSteps.h"
#include "tests/common/StepTextEdits.h"

namespace sim {
using namespace simstep;
namespace {

TEST(StepExternalDocuments, NoneIsLookedForAndTheWarningNamesTheFileNamed) {
  const std::string hollow = step_text::DataText("brep-hollow.step");
  // A reference applied to the product's definition, to a document file
  // DF1 that an external identification assigns an id, with a source.
  const auto reference = [&](const std::string& assignedId, const std::string& source) {
    return step_text::InsertBefore(
        hollow, "#9 = ",
        "#9200 = DOCUMENT_TYPE('');\n#9201 = DOCUMENT_FILE('DF1','',$,#9200,'',$);\n"
        "#9202 = APPLIED_DOCUMENT_REFERENCE(#9201,'',(#5));\n"
        "#9203 = IDENTIFICATION_ROLE('external document id and location',$);\n"
        "#9204 = EXTERNAL_SOURCE(IDENTIFIER('" + source + "'));\n"
        "#9205 = APPLIED_EXTERNAL_IDENTIFICATION_ASSIGNMENT('" + assignedId + "',#9203,#9204,(#9201));\n"
        "#9206 = DOCUMENT_REPRESENTATION_TYPE('digital',#9201);\n");
  };
  // The product's definition names its document.
  const std::string byDefinition = step_text::InsertBefore(
      step_text::ReplaceLine(hollow, "#5 = ",
                             "#5 = PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS('design','',#6,#9,(#9100));"),
      "#9 = ", "#9100 = DOCUMENT('doc','by-definition.stp','',#9101);\n#9101 = DOCUMENT_TYPE('cad_filename');\n");
  const std::string byReference = "#9202 APPLIED_DOCUMENT_REFERENCE";
  const struct {
    const char* what;
    std::string text;
    std::string file;  // the warning names
    std::string namedBy;
  } cases[] = {
      {"the id an identification assigns", reference("/no/such/by-id.stp", "by-source.stp"), "/no/such/by-id.stp",
       byReference},
      {"its source's identifier, where it assigns none", reference("", "by-source.stp"), "by-source.stp",
       byReference},
      {"its source's identifier, where the id is an entity's name", reference("#9201", "by-source.stp"),
       "by-source.stp", byReference},
      {"the document file's id, where nothing else names a file", reference("", ""), "DF1", byReference},
      {"a definition that names its document", byDefinition, "by-definition.stp",
       "#5 PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS"},
  };
  PrepareStepReading();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    STEPCAFControl_Reader reader;
    ReadStepText(reader, c.text, "/no/such/model.stp");
    EXPECT_EQ(LeaveOutExternalDocuments(reader),
              std::vector<std::string>{"the external document \"" + c.file + "\" named by " + c.namedBy +
                                       " was not read: only the model's own file is read"});
    // What the transfer takes as references to other files, as it takes
    // them: one with a document file is one whose file it looks for.
    STEPConstruct_ExternRefs references(reader.ChangeReader().WS());
    references.LoadExternRefs();
    for (int i = 1; i <= references.NbExternRefs(); ++i)
      EXPECT_TRUE(references.DocFile(i).IsNull()) << "a reference whose file the transfer would look for";
  }
}

}  // namespace
}  // namespace sim
