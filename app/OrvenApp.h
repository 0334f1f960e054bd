// The application object: starts ORVEN once per desktop, sets the colours
// of every dialog, creates the strip and answers the About command.
#pragma once

#include "platform/framework/CWinApp.h"

class COrvenApp : public CWinApp {
public:
    COrvenApp();

    BOOL InitInstance() override;

protected:
    afx_msg void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

// The one application object of the program, shared by all its starts.
extern COrvenApp theApp;
