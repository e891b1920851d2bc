// The module is the product core linked whole (see CMakeLists.txt); its
// exported entries are defined in plugin/ModuleExports.cpp and
// plugin/ToolkitEntries.cpp.
