// ORVEN's resources as the module "orven": strings, dialog templates, the
// tool bar bitmap, the program icon and the tool cursors. The build makes
// them from orven.rc and the pictures under art/.
#pragma once

#include "platform/kernel/Module.h"

#include <memory>

// The same module on every call.
std::shared_ptr<const kernel::Module> orvenResources();
