/*
 * A fixed table maps the module's message keys to the host's English texts. It is built once, on
 * the first call of MessageTable. MessageText searches that table in order and returns the text of
 * the first key that matches exactly. The returned views point at string literals, so they stay
 * valid for the whole program.
 */
#include "sim/host/MessageTexts.h"

namespace simhost {

// Phase texts to which the module appends a name directly end in a blank.
const std::vector<std::pair<std::u16string_view, std::u16string_view>>& MessageTable() {
  // A function-local static is initialized once, on first use, and the language makes that
  // initialization thread-safe. The views refer to literals with static storage, so nothing they
  // point at is ever freed. Table order is also lookup order: if a key were listed twice,
  // MessageText would return its first text.
  static const std::vector<std::pair<std::u16string_view, std::u16string_view>> table = {
      {u"Pro_PI_INIT", u"Initializing the CAD connection"},
      {u"PI_ERR_OPEN_STREAM", u"The settings stream cannot be opened."},
      {u"PI_ERR_EXCEPTION", u"An unexpected error ended the transfer."},
      {u"PI_ERR_ACT_DOC", u"The document cannot be opened."},
      {u"PI_ERR_NO_MODEL", u"No model is active in the CAD session."},
      {u"PI_ERR_NO_STG", u"The input storage cannot be used."},
      {u"PI_ERR_UNK_ENT", u"The model is neither a part nor an assembly."},
      {u"PI_ERR_NO_VAL_BOD", u"No valid body was transferred."},
      {u"PI_MSG_TRANSFER", u"Transferring"},
      {u"PI_MSG_TRANS_COMP", u"Transfer complete"},
      {u"PI_ERR_NO_DATA", u"The part data cannot be read."},
      {u"PI_MSG_PROCESS_PT", u"Processing part "},
      {u"PI_ERR_REGEN", u"The model cannot be regenerated."},
      {u"Pro_MSG_Warn_RegenUnattached", u"Regeneration left unattached features."},
      {u"PM_MSG_NO_ACT_DOC", u"No active document"},
      {u"PI_ERR_MixedDim", u"The part holds bodies of mixed dimension; it is skipped."},
      {u"PE_DECOMPOSE_FAIL", u"Disjoint bodies could not be split."},
      {u"PI_MSG_SKIP_COMP", u"Skipping component "},
      {u"PI_ERR_REFR_VER", u"The stored data has an unsupported version."},
      {u"PI_ERR_FAIL_PARAM_UPDATE", u"Parameter values could not be updated."},
      {u"PI_MSG_UPDATE_PART", u"Updating part "},
      {u"Pro_Err_Truncate", u"The value was truncated to an integer."},
      {u"PI_WARN_SKIP_PART", u"The component is skipped (its model is missing or could not be read)."},
      {u"PI_WARN_PART_SMART", u"Unchanged parts were restored from the previous transfer."},
      {u"Pro_WARN_UNITS", u"The part's units differ from the assembly's."},
      {u"Pro_MSG_Warn_Mat", u"The material data is incomplete."},
      {u"PI_MENU_START_APP_RUNNING_TITLE", u"Application running"},
      {u"PI_MENU_START_APP_RUNNING", u"The application started from the CAD session is still running."},
      {u"PI_MENU_ABOUT_PLUGIN", u"About the CAD connection"},
      {u"CREO_PARAMETRIC_ABOUT_MSG", u"CAD connection for the simulation platform."},
      {u"PI_MENU_ABOUT_LEGAL", u"All rights reserved."},
      {u"PI_MENU_ABOUT_LEGAL2", u"Use is subject to the licence agreement."},
      {u"NS_NO_ENT_SEL", u"Nothing is selected."},
      {u"NS_PE_INVALID_SEL_SET", u"The selection holds nothing that can be stored."},
      {u"NS_NO_NEW_NAME", u"No new name was given."},
      {u"NS_NO_NAME_CREATE", u"The named selection cannot be created."},
      {u"NS_PE_SELECT_FAIL", u"The named selection cannot be selected."},
      {u"NS_NO_NAME_SEL_TO_REPL", u"No named selection to replace."},
      {u"NS_NO_ENT_TO_REPL", u"Nothing is selected to replace with."},
      {u"NS_NO_RENAME_SEL", u"The named selection cannot be renamed."},
      {u"NS_NO_DELETE_SEL", u"No named selection to delete."},
      {u"NS_PE_DELETE_FAIL", u"The named selection cannot be deleted."},
  };
  return table;
}

// A linear scan of the table with exact, case-sensitive comparison, so "pi_msg_transfer" finds
// nothing. A key not in the table gives nullopt rather than an empty text, so callers can tell a
// missing key from a blank one.
std::optional<std::u16string_view> MessageText(std::u16string_view key) {
  for (const auto& [k, text] : MessageTable())
    if (k == key) return text;
  return std::nullopt;
}

}  // namespace simhost
