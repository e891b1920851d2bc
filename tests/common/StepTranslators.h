// The STEP translators of OpenCASCADE and its document application set up
// their tables once and keep them for the process; the leak checker is not
// to count them against the test that happens to read the first file or
// make the first document.
#pragma once

#include <STEPCAFControl_Controller.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>

#include "sim/step/child/LeakCheckPause.h"

inline void InitStepTranslators() {
  static const bool made = [] {
    const simstep::LeakCheckPause pause;
    STEPCAFControl_Controller::Init();
    const Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) first;
    app->NewDocument("MDTV-XCAF", first);
    app->Close(first);
    return true;
  }();
  (void)made;
}
