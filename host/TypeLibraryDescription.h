// The description of the module's type library QXPLUGINPELib as late-bound
// callers see it: the plug-in interface IPmPlugIn, the string collection
// IOrvBSTRColl and the plug-in's two event interfaces, with what a late-bound
// call needs to reach IPmPlugIn and IOrvBSTRColl. The controller interface is
// not described. The module serves it as its type library; an object that
// implements IOrvBSTRColl answers from the collection's part.
#pragma once

#include "platform/TypeTable.h"

platform::InterfaceEntry OrvBSTRCollDescription();
platform::TypeLibraryEntry QXPlugInPETypeLibrary();
