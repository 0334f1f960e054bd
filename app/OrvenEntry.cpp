/*
 * Hands the start arguments unchanged to AfxRunApp with the shared theApp.
 */
#include "app/OrvenEntry.h"

#include "app/OrvenApp.h"

int OrvenEntry(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxRunApp(&theApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
