// Message texts: every key the module sends has a text; an unknown key fails.
#include <gtest/gtest.h>

#include "host/ClassIds.h"
#include "host/HostModel.h"
#include "platform/TextConversion.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

// The module's whole vocabulary of host message keys.
const char16_t* const kModuleKeys[] = {
    u"Pro_PI_INIT", u"PI_ERR_OPEN_STREAM", u"PI_ERR_EXCEPTION", u"PI_ERR_ACT_DOC", u"PI_ERR_NO_MODEL",
    u"PI_ERR_NO_STG", u"PI_ERR_UNK_ENT", u"PI_ERR_NO_VAL_BOD", u"PI_MSG_TRANSFER", u"PI_MSG_TRANS_COMP",
    u"PI_ERR_NO_DATA", u"PI_MSG_PROCESS_PT", u"PI_ERR_REGEN", u"Pro_MSG_Warn_RegenUnattached",
    u"PM_MSG_NO_ACT_DOC", u"PI_ERR_MixedDim", u"PE_DECOMPOSE_FAIL", u"PI_MSG_SKIP_COMP", u"PI_ERR_REFR_VER",
    u"PI_ERR_FAIL_PARAM_UPDATE", u"PI_MSG_UPDATE_PART", u"Pro_Err_Truncate", u"PI_WARN_SKIP_PART",
    u"PI_WARN_PART_SMART", u"Pro_WARN_UNITS", u"Pro_MSG_Warn_Mat", u"PI_MENU_START_APP_RUNNING_TITLE",
    u"PI_MENU_START_APP_RUNNING", u"PI_MENU_ABOUT_PLUGIN", u"CREO_PARAMETRIC_ABOUT_MSG", u"PI_MENU_ABOUT_LEGAL",
    u"PI_MENU_ABOUT_LEGAL2", u"NS_NO_ENT_SEL", u"NS_PE_INVALID_SEL_SET", u"NS_NO_NEW_NAME", u"NS_NO_NAME_CREATE",
    u"NS_PE_SELECT_FAIL", u"NS_NO_NAME_SEL_TO_REPL", u"NS_NO_ENT_TO_REPL", u"NS_NO_RENAME_SEL",
    u"NS_NO_DELETE_SEL", u"NS_PE_DELETE_FAIL",
};

// Each key must come back as a text that is neither empty nor the key echoed unchanged, which
// catches a lookup that falls back to returning its input.
TEST(HostMessageText, EveryModuleKeyHasAReadableText) {
  // The Recorder gathers what the model's calls note; its messageKeys list is checked after the
  // loop.
  simhost::Recorder host;
  auto model = hosttest::Create<HostModel>(CLSID_HostModel);
  for (const char16_t* key : kModuleKeys) {
    BstrHolder text;
    // The key is printed in UTF-8 with any failure so the message shows which of the list's keys
    // had no text.
    EXPECT_EQ(model->GetMessageText(0, BstrHolder(key), text.Put()), S_OK) << platform::ToUtf8(key);
    EXPECT_FALSE(text.View().empty()) << platform::ToUtf8(key);
    EXPECT_NE(text.View(), std::u16string_view(key)) << "the key itself is no text";
  }
  // The recorder must hold one entry per lookup made above, so a lookup left unnoted fails here
  // even when its text was right.
  EXPECT_EQ(host.Data().messageKeys.size(), std::size(kModuleKeys));
}

// Each of these texts must end in a space, so a name written straight after it stays a separate
// word.
TEST(HostMessageText, PhaseTextsTakeANameDirectlyAfterThem) {
  simhost::Recorder host;
  auto model = hosttest::Create<HostModel>(CLSID_HostModel);
  for (const char16_t* key : {u"PI_MSG_PROCESS_PT", u"PI_MSG_UPDATE_PART", u"PI_MSG_SKIP_COMP"}) {
    BstrHolder text;
    ASSERT_EQ(model->GetMessageText(0, BstrHolder(key), text.Put()), S_OK);
    EXPECT_TRUE(text.View().ends_with(u' ')) << platform::ToUtf8(key);
  }
}

TEST(HostMessageText, UnknownKeyFailsWithoutText) {
  simhost::Recorder host;
  auto model = hosttest::Create<HostModel>(CLSID_HostModel);
  // Matching is exact: a real key in lowercase, the same key with a trailing space, an unknown key
  // and the empty string are all refused.
  for (const char16_t* key : {u"PI_ERR_NOT_A_KEY", u"pi_err_regen", u"PI_ERR_REGEN ", u""}) {
    // A non-null value is preset, so the check below shows the call writes nullptr on failure
    // rather than leaving the out-value alone; the pointer is never read.
    BSTR text = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(model->GetMessageText(0, BstrHolder(key), &text), E_INVALIDARG) << platform::ToUtf8(key);
    EXPECT_EQ(text, nullptr);
  }
}

}  // namespace
