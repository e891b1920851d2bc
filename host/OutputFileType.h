// The output type of ConvertAssembly.
#pragma once

enum eOutputFileType : int {
  kOutputFileType_Default = 0,
  kOutputFileType_GXDF = 1,
  kOutputFileType_SAT = 2,
  kOutputFileType_XML = 3,
  kOutputFileType_XMLEBOM = 4,
};
