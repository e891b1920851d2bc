// The message keys the module sends: the host translates each one (errors,
// warnings, progress phases, box texts, document names); the keys of the CAD
// program's message file name texts shown in its message area.
#pragma once

#include <string_view>

namespace keys {

// Progress phases.
inline constexpr std::u16string_view kInit = u"Pro_PI_INIT";
inline constexpr std::u16string_view kTransfer = u"PI_MSG_TRANSFER";
inline constexpr std::u16string_view kTransferComplete = u"PI_MSG_TRANS_COMP";
inline constexpr std::u16string_view kProcessPart = u"PI_MSG_PROCESS_PT";
inline constexpr std::u16string_view kSkipComponent = u"PI_MSG_SKIP_COMP";
inline constexpr std::u16string_view kUpdatePart = u"PI_MSG_UPDATE_PART";

// Errors.
inline constexpr std::u16string_view kOpenStream = u"PI_ERR_OPEN_STREAM";
inline constexpr std::u16string_view kException = u"PI_ERR_EXCEPTION";
inline constexpr std::u16string_view kActiveDocument = u"PI_ERR_ACT_DOC";
inline constexpr std::u16string_view kNoModel = u"PI_ERR_NO_MODEL";
inline constexpr std::u16string_view kNoStorage = u"PI_ERR_NO_STG";
inline constexpr std::u16string_view kUnknownEntity = u"PI_ERR_UNK_ENT";
inline constexpr std::u16string_view kNoValidBody = u"PI_ERR_NO_VAL_BOD";
inline constexpr std::u16string_view kNoData = u"PI_ERR_NO_DATA";
inline constexpr std::u16string_view kRegeneration = u"PI_ERR_REGEN";
inline constexpr std::u16string_view kRefreshVersion = u"PI_ERR_REFR_VER";
inline constexpr std::u16string_view kParameterUpdate = u"PI_ERR_FAIL_PARAM_UPDATE";

// Warnings.
inline constexpr std::u16string_view kRegenUnattached = u"Pro_MSG_Warn_RegenUnattached";
inline constexpr std::u16string_view kMixedDimension = u"PI_ERR_MixedDim";
inline constexpr std::u16string_view kDecomposeFailed = u"PE_DECOMPOSE_FAIL";
inline constexpr std::u16string_view kTruncated = u"Pro_Err_Truncate";
inline constexpr std::u16string_view kSkipPart = u"PI_WARN_SKIP_PART";
inline constexpr std::u16string_view kPartSmart = u"PI_WARN_PART_SMART";
inline constexpr std::u16string_view kUnits = u"Pro_WARN_UNITS";
inline constexpr std::u16string_view kMaterial = u"Pro_MSG_Warn_Mat";

// What the named-selection manager shows.
inline constexpr std::u16string_view kNsNothingSelected = u"NS_NO_ENT_SEL";
inline constexpr std::u16string_view kNsInvalidSelectionSet = u"NS_PE_INVALID_SEL_SET";
inline constexpr std::u16string_view kNsNoNewName = u"NS_NO_NEW_NAME";
inline constexpr std::u16string_view kNsNoNameCreate = u"NS_NO_NAME_CREATE";
inline constexpr std::u16string_view kNsSelectFailed = u"NS_PE_SELECT_FAIL";
inline constexpr std::u16string_view kNsNoSelectionToReplace = u"NS_NO_NAME_SEL_TO_REPL";
inline constexpr std::u16string_view kNsNothingToReplaceWith = u"NS_NO_ENT_TO_REPL";
inline constexpr std::u16string_view kNsNoRenameSelection = u"NS_NO_RENAME_SEL";
inline constexpr std::u16string_view kNsNoDeleteSelection = u"NS_NO_DELETE_SEL";
inline constexpr std::u16string_view kNsDeleteFailed = u"NS_PE_DELETE_FAIL";

// Document name when the CAD program shows no model.
inline constexpr std::u16string_view kNoActiveDocument = u"PM_MSG_NO_ACT_DOC";

// The CAD program's message file and its keys of the transfer.
inline constexpr char kMessageFile[] = "KV182MSF.txt";
inline constexpr char kRegenUnattachedMessage[] = "KVVER18_2 Regen Unattached Warning";
inline constexpr char kRegenAgainFailedMessage[] = "KVVER18_2 Regen Again Failed Warning";
inline constexpr char kDecomposeFailedMessage[] = "KVVER18_2 Decompose_Disjoint_Fail part %0w";
inline constexpr char kSkippingMultibodyMessage[] = "KVVER18_2 Skipping multibody part %0w";
inline constexpr char kSecondaryImportMessage[] = "KVVER18_2 Secondary Import Suggestion %0w";
inline constexpr char kMaterialDataMessage[] = "KVVER18_2 Material data warning %0w";
inline constexpr char kTruncationFirstMessage[] = "KVVER18_2 Truncation to integer first line %0w";
inline constexpr char kTruncationSecondMessage[] = "KVVER18_2 Truncation to integer second line";
// Of the named-selection manager.
inline constexpr char kManagerAutoCloseMessage[] = "KVVER18_2 NamedSelection_Mgr_AutoClose_version182";
inline constexpr char kNsInvalidSelectionMessage[] = "KVVER18_2 NamedSelection_Mgr_InvalidSelection_version182";
inline constexpr char kNsNoCreateNameMessage[] = "KVVER18_2 NamedSelection_Mgr_NoCreateName_version182";
inline constexpr char kNsInvalidSelectionItemMessage[] = "KVVER18_2 NamedSelection_Mgr_InvalidSelectionItem_version182";
inline constexpr char kNsNoReplaceNameMessage[] = "KVVER18_2 NamedSelection_Mgr_NoReplaceName_version182";
inline constexpr char kNsNoReplaceEntitiesMessage[] = "KVVER18_2 NamedSelection_Mgr_NoReplaceEntities_version182";
inline constexpr char kNsNoNewNameMessage[] = "KVVER18_2 NamedSelection_Mgr_NoNewName_version182";
inline constexpr char kNsNoRenameNameSelMessage[] = "KVVER18_2 NamedSelection_Mgr_NoRenameNameSel_version182";
inline constexpr char kNsInvalidDeleteSelectionMessage[] =
    "KVVER18_2 NamedSelection_Mgr_InvalidDeleteSelection_version182";
inline constexpr char kNsInvalidSelectionItemDeleteMessage[] =
    "KVVER18_2 NamedSelection_Mgr_InvalidSelectionItemDelete_version182";

}  // namespace keys
