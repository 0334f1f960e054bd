// The About box: what ORVEN does and how to end it. OK, Enter and Escape
// close it; it changes nothing.
#pragma once

#include "platform/framework/CDialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
