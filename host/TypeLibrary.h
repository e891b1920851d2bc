// The module's type library QXPLUGINPELib: its identity and version, and the
// co-class it describes. The interfaces it describes are IPmPlugIn,
// IOrvBSTRColl, _IPmPartMgrPlugInEvents, _IPmPlugInEvents and the enumeration
// eOutputFileType (each in its own header).
#pragma once

#include "platform/Guid.h"

inline constexpr GUID LIBID_QXPLUGINPELib{0x9B729770, 0x8E81, 0x4AE7, {0x94, 0x8B, 0x5B, 0xE9, 0xEE, 0x81, 0xEE, 0x69}};
inline constexpr unsigned short kTypeLibraryMajorVersion = 14;
inline constexpr unsigned short kTypeLibraryMinorVersion = 0;
inline constexpr char16_t kTypeLibraryHelpText[] = u"QXPlugInPE 13.0 Type Library";

// The plug-in co-class QXPlugInObjectPE ("QXPlugInObjectPE Class").
inline constexpr CLSID CLSID_QXPlugInObjectPE{
    0xBDC57A26, 0x3E80, 0x4AA7, {0x86, 0x34, 0x64, 0x94, 0x38, 0x84, 0x7C, 0xC1}};
inline constexpr char16_t kPlugInProgId[] = u"QXPlugInPE.QXPlugInObject.182";
