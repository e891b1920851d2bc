// A shape written as the one part product of a STEP file, in millimetres,
// with OpenCASCADE's XDE writer: how the tests and benchmarks that generate
// the models they need write them. Include it only in a source without the
// platform's COM types: OpenCASCADE's document headers and those types
// don't meet in one source.
#pragma once

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <string>

// False when the file could not be written.
inline bool WriteStepPart(const TopoDS_Shape& shape, const char* name, const std::string& file) {
  STEPControl_Controller::Init();
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  TDataStd_Name::Set(XCAFDoc_DocumentTool::ShapeTool(doc->Main())->AddShape(shape, false), name);
  XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPCAFControl_Writer writer;
  writer.SetNameMode(true);
  const bool written = writer.Transfer(doc) && writer.Write(file.c_str()) == IFSelect_RetDone;
  XCAFApp_Application::GetApplication()->Close(doc);
  return written;
}
