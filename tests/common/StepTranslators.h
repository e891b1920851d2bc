// The STEP translators of OpenCASCADE set up their tables once and keep them
// for the process; the leak checker is not to count them against the test
// that happens to write or read the first file.
#pragma once

#include <STEPControl_Controller.hxx>

#include "sim/creo/LeakCheckPause.h"

inline void InitStepTranslators() {
  const sim::LeakCheckPause pause;
  STEPControl_Controller::Init();
}
