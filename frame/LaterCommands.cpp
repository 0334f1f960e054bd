// The command of the strip whose feature arrives with printing. It is in
// the command table already, so that its button works as a button; until
// then a click changes nothing.
#include "frame/MainFrame.h"

void CMainFrame::OnPrintScreen()
{
    // Printing the screen comes with the printer devices.
}
