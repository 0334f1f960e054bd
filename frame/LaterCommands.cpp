// Commands of the strip whose features arrive with the screen capture.
// They are in the command table already, so that their buttons work as
// buttons; until then a click changes nothing.
#include "frame/MainFrame.h"

void CMainFrame::OnSaveScreen()
{
    // Saving the screen as a bitmap file comes with the screen capture.
}

void CMainFrame::OnPrintScreen()
{
    // Printing the screen comes with the screen capture.
}
