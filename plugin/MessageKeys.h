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

}  // namespace keys
