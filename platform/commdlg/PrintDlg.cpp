// PrintDlg: the printer and device mode the caller last chose (its
// hDevNames and hDevMode) or the default printer, the dialogs, and the
// results handed back as new global blocks and a device context.
#include "platform/commdlg/CommDlg.h"
#include "platform/commdlg/PrintChoice.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/printer/PageSetup.h"
#include "platform/printer/Printers.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace commdlg;

namespace {

constexpr const char* DriverName = "ORVEN";

std::string deviceNameIn(HGLOBAL devNames)
{
    std::string name;
    if (!devNames || GlobalSize(devNames) < sizeof(DEVNAMES))
        return name;
    const auto* bytes = static_cast<const char*>(GlobalLock(devNames));
    if (!bytes)
        return name;
    DEVNAMES names;
    std::memcpy(&names, bytes, sizeof names);
    const DWORD size = GlobalSize(devNames);
    if (names.wDeviceOffset < size)
        name.assign(bytes + names.wDeviceOffset, strnlen(bytes + names.wDeviceOffset, size - names.wDeviceOffset));
    GlobalUnlock(devNames);
    return name;
}

bool readDevMode(HGLOBAL devMode, DEVMODE& mode)
{
    if (!devMode || GlobalSize(devMode) < sizeof(DEVMODE))
        return false;
    const void* bytes = GlobalLock(devMode);
    if (!bytes)
        return false;
    std::memcpy(&mode, bytes, sizeof mode);
    GlobalUnlock(devMode);
    return mode.dmSize >= sizeof(DEVMODE);
}

// The caller's last choice where its printer still exists, else the default printer.
PrintChoice startingChoice(const PRINTDLG& pd)
{
    PrintChoice choice;
    choice.printers = printer::availablePrinters();
    choice.flags = pd.Flags;
    const std::string wanted = deviceNameIn(pd.hDevNames);
    DEVMODE given {};
    const bool hasMode = readDevMode(pd.hDevMode, given);
    const std::string modeName(given.dmDeviceName, strnlen(given.dmDeviceName, CCHDEVICENAME));
    const std::string name = !wanted.empty() ? wanted : (hasMode ? modeName : std::string());
    auto found = std::find_if(choice.printers.begin(), choice.printers.end(),
        [&name](const printer::PrinterSpec& spec) { return spec.name == name; });
    choice.choosePrinter(found == choice.printers.end() ? 0 : size_t(found - choice.printers.begin()));
    if (hasMode && modeName == choice.current().name)
        choice.mode = given;
    choice.copies = (pd.Flags & PD_USEDEVMODECOPIES) ? std::max<int>(choice.mode.dmCopies, 1)
                                                     : std::max<int>(pd.nCopies, 1);
    return choice;
}

template<class T> HGLOBAL blockOf(const T& record, const void* extra = nullptr, size_t extraSize = 0)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(sizeof(T) + extraSize));
    if (!block)
        return nullptr;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, &record, sizeof record);
    if (extraSize)
        std::memcpy(bytes + sizeof record, extra, extraSize);
    GlobalUnlock(block);
    return block;
}

HGLOBAL devNamesOf(const PrintChoice& choice)
{
    const std::string& device = choice.current().name;
    const std::string output = choice.current().kind == printer::PrinterKind::Cups ? "CUPS:" : "FILE:";
    std::string strings = std::string(DriverName) + '\0' + device + '\0' + output + '\0';
    DEVNAMES names {};
    names.wDriverOffset = WORD(sizeof names);
    names.wDeviceOffset = WORD(sizeof names + std::strlen(DriverName) + 1);
    names.wOutputOffset = WORD(names.wDeviceOffset + device.size() + 1);
    names.wDefault = choice.printer == 0 ? DN_DEFAULTPRN : 0;
    return blockOf(names, strings.data(), strings.size());
}

// Puts the results into the caller's record, replacing its blocks.
BOOL handBack(PRINTDLG& pd, PrintChoice& choice)
{
    if (pd.Flags & PD_USEDEVMODECOPIES) {
        choice.mode.dmCopies = int16_t(choice.copies);
        pd.nCopies = 1;
    } else {
        choice.mode.dmCopies = 1;
        pd.nCopies = UINT(choice.copies);
    }
    HGLOBAL devMode = blockOf(choice.mode);
    HGLOBAL devNames = devNamesOf(choice);
    if (!devMode || !devNames) {
        GlobalFree(devMode);
        GlobalFree(devNames);
        setExtendedError(CDERR_MEMALLOCFAILURE);
        return FALSE;
    }
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    pd.hDevMode = devMode;
    pd.hDevNames = devNames;
    pd.hDC = nullptr;
    if (pd.Flags & (PD_RETURNDC | PD_RETURNIC)) {
        pd.hDC = CreateDC(DriverName, choice.current().name.c_str(), nullptr, &choice.mode);
        if (!pd.hDC) {
            setExtendedError(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    return TRUE;
}

}

void PrintChoice::choosePrinter(size_t index)
{
    printer = index;
    mode = printer::defaultDevMode(printers[index]);
}

BOOL PrintDlg(PRINTDLG* pd)
{
    setExtendedError(0);
    if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
        setExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (pd->Flags & (PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE
            | PD_ENABLEPRINTTEMPLATEHANDLE | PD_ENABLESETUPTEMPLATEHANDLE)) {
        // Hooks and templates of the caller's own are not offered.
        setExtendedError(CDERR_NOHOOK);
        return FALSE;
    }
    PrintChoice choice = startingChoice(*pd);
    if (choice.printers.empty()) {
        setExtendedError(PDERR_NODEVICES);
        return FALSE;
    }
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames) {
            setExtendedError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        return handBack(*pd, choice);
    }
    const bool confirmed = (pd->Flags & PD_PRINTSETUP) ? runSetupDialog(pd->hwndOwner, choice)
                                                        : runPrintDialog(pd->hwndOwner, choice);
    return confirmed ? handBack(*pd, choice) : FALSE;
}
