// Commands of the strip whose features arrive with the dialogs and the
// screen capture. They are in the command table already, so that their
// buttons work as buttons; until then a click changes nothing.
#include "frame/MainFrame.h"

void CMainFrame::OnPenColor()
{
    // The colour choice comes with the pen width and colour dialogs.
}

void CMainFrame::OnPenWidth()
{
    // The width choice comes with the pen width and colour dialogs.
}

void CMainFrame::OnOperation()
{
    // The operation dialog (settings, minimise, exit) comes with the dialogs.
}

void CMainFrame::OnCutOut()
{
    // The cut-out selection comes with the screen capture.
}

void CMainFrame::OnPrintScreen()
{
    // Printing the screen comes with the screen capture.
}
