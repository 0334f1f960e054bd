// Reads a resource script into a module. The script is a list of
// statements; keywords are upper case, names of numbers are the
// windowing service's (WS_POPUP, IDOK, ...) and those #defined in the
// headers the script includes; "//" starts a comment.
//
//     #include "resource.h"              reads the header's #define lines
//     STRINGTABLE                        strings by id; adjacent literals join,
//     BEGIN                              \n \t \\ \" and "" are escapes
//         IDS_NAME "text"
//     END
//     id BITMAP "art/file.txt"           pixel art (see PixelArt.h), the pictures
//     id ICON "art/file.txt"             of a bitmap side by side; an icon and a
//     id CURSOR "art/file.txt"           cursor 32 x 32, a cursor with a hot spot
//     id DIALOG x, y, cx, cy             dialog units
//     STYLE flags                        flags joined by |; FONT adds DS_SETFONT
//     EXSTYLE flags
//     CAPTION "text"
//     FONT points, "face"
//     BEGIN
//         control statements
//     END
//
// Control statements, all in dialog units; every control is WS_CHILD |
// WS_VISIBLE and the flags of its kind, to which the optional style adds
// flags and from which "NOT flag" takes them away:
//
//     LTEXT, CTEXT, RTEXT "text", id, x, y, cx, cy [, style [, exstyle]]
//         STATIC with SS_LEFT, SS_CENTER, SS_RIGHT
//     ICON icon-id, id, x, y, cx, cy [, style [, exstyle]]
//         STATIC with SS_ICON; its text is the icon's id in decimal
//     PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX "text", id, ...
//         BUTTON with BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_CHECKBOX,
//         BS_AUTOCHECKBOX, each with WS_TABSTOP
//     RADIOBUTTON, AUTORADIOBUTTON, GROUPBOX "text", id, ...
//         BUTTON with BS_RADIOBUTTON, BS_AUTORADIOBUTTON, BS_GROUPBOX
//     EDITTEXT id, x, y, cx, cy [, style [, exstyle]]
//         EDIT with ES_LEFT | WS_BORDER | WS_TABSTOP
//     SCROLLBAR id, x, y, cx, cy [, style [, exstyle]]
//         SCROLLBAR with SBS_HORZ
//     CONTROL "text", id, "CLASS", style, x, y, cx, cy [, exstyle]
#pragma once

#include "platform/kernel/Module.h"
#include "res/compiler/SourceError.h"

#include <string>
#include <vector>

namespace rc {

struct CompiledScript {
    kernel::Module module;
    std::vector<std::string> inputs; // the script, its headers and its art files
};

// Files named in the script are found beside it.
CompiledScript compileScript(const std::string& path);
CompiledScript compileScriptText(const std::string& path, const std::string& text);

}
