// The dialog functions of the system interface: making and ending
// dialogs, and reading and setting their controls by id.
#include "platform/controls/Dialog.h"

#include <cstdlib>
#include <string>

using namespace controls;

namespace {

// Templates are found by number, given either as an integer resource or as text such as "#120";
// any other name gives null. The result points into the module's own table and is not the caller's
// to free.
const kernel::DialogTemplate* findTemplate(HINSTANCE instance, LPCSTR name)
{
    const kernel::Module* module = kernel::moduleOf(instance);
    if (!module)
        return nullptr;
    WORD id = 0;
    // Has to be tested first: an integer resource is no address, so reading name[0] from it would
    // fault.
    if (IS_INTRESOURCE(name)) {
        id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    } else if (name[0] == '#') {
        char* end = nullptr;
        long value = std::strtol(name + 1, &end, 10);
        // The digits must run to the terminator, so "#12a" is refused, as are "#0" and "#65536"
        // for their range.
        if (!end || *end || value <= 0 || value > 0xFFFF)
            return nullptr;
        id = static_cast<WORD>(value);
    } else {
        return nullptr;
    }
    auto it = module->dialogs.find(id);
    return it == module->dialogs.end() ? nullptr : &it->second;
}

// An unknown template leaves dialogTemplate null, which the callers test before they build
// anything.
DialogRequest requestFor(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    DialogRequest request;
    request.instance = instance;
    request.dialogTemplate = findTemplate(instance, templateName);
    request.owner = owner;
    request.procedure = procedure;
    request.parameter = parameter;
    return request;
}

// Reads a decimal number with blanks around it; nothing else may stand
// in the text, and the number must fit the 16-bit type asked for.
bool parseInteger(const std::string& text, bool isSigned, long& value)
{
    // " -42 " read as signed skips the blank, notes the sign, collects 42 and skips the last blank
    // to give -42. "4 2" stops at the 2, short of the end, and is refused.
    size_t i = 0;
    auto blank = [&](size_t at) { return at < text.size() && (text[at] == ' ' || text[at] == '\t'); };
    while (blank(i))
        ++i;
    bool negative = false;
    // With isSigned false a minus is not consumed, so "-5" has no digits and fails. A plus sign is
    // refused in both cases.
    if (isSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    size_t digits = 0;
    long magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checked after every digit, so magnitude cannot pass 655359 and long input cannot
        // overflow it.
        if (magnitude > 65535)
            return false;
        ++i;
        ++digits;
    }
    while (blank(i))
        ++i;
    if (digits == 0 || i != text.size())
        return false;
    value = negative ? -magnitude : magnitude;
    // 40000 is accepted as unsigned but not as signed, where -32768 to 32767 is the range.
    return isSigned ? value >= -32768 && value <= 32767 : value <= 65535;
}

}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    DialogRequest request = requestFor(instance, templateName, owner, proc, param);
    if (!request.dialogTemplate)
        return -1;
    return Dialog::runModal(request);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    DialogRequest request = requestFor(instance, templateName, owner, proc, param);
    if (!request.dialogTemplate)
        return nullptr;
    return Dialog::create(request);
}

void EndDialog(HWND dialog, int result)
{
    if (Dialog* state = Dialog::find(dialog))
        state->end(result);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dialog::windowProc(dialog, message, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which a caller cannot tell from a control that answered 0.
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND control = GetDlgItem(dialog, id))
        SetWindowText(control, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Leaves an empty string, so a caller that ignores the returned length does not read old
        // buffer contents.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(control, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The signed form keeps only the low 16 bits: 0xFFFF is written as -1 and 40000 as -25536. The
    // unsigned form writes the whole value.
    std::string text = isSigned ? std::to_string(static_cast<int16_t>(value)) : std::to_string(value);
    SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Cleared first, so the early returns report failure; this flag is what separates a failed
    // read from a real 0.
    if (translated)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    int length = GetWindowTextLength(control);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    int copied = GetWindowText(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    long value = 0;
    if (!parseInteger(text, isSigned, value))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative number comes back in two's complement, so -1 is the largest UINT until the caller
    // casts it to a signed type.
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    // Ids in the range without a control are passed over, and a checkId outside the range leaves
    // every button unchecked.
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

void MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!rect)
        return;
    DWORD units = GetDialogBaseUnits();
    // The handle is not used, since one set of base units serves every dialog. With 8 and 16, left
    // 10 becomes 10 * 8 / 4 = 20 and top 10 becomes 10 * 16 / 8 = 20.
    int x = LOWORD(units), y = HIWORD(units);
    rect->left = static_cast<int16_t>(rect->left * x / 4);
    rect->right = static_cast<int16_t>(rect->right * x / 4);
    rect->top = static_cast<int16_t>(rect->top * y / 8);
    rect->bottom = static_cast<int16_t>(rect->bottom * y / 8);
}

DWORD GetDialogBaseUnits()
{
    // Width in the low word and height in the high one, the order in which MapDialogRect unpacks
    // them.
    return static_cast<DWORD>(MAKELONG(8, 16));
}
