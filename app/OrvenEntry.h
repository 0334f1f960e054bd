// ORVEN's entry point as a program of the session: the session starts a
// task of the module "orven" (res/OrvenResources.h) with this entry.
#pragma once

#include "platform/kernel/Types.h"

int OrvenEntry(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
