// The host's classes in the platform's class registry: while registered, the
// module's OrvAtlCoCreateInstance and CoCreateInstance make recording objects
// that report to the given recording. Creating an object counts as the
// operation "<interface>::Create" in the recording's failure plan.
#pragma once

#include <memory>

#include "sim/host/Recording.h"

namespace simhost {

void RegisterHostClasses(const std::shared_ptr<Recording>& recording);
void UnregisterHostClasses();

}  // namespace simhost
