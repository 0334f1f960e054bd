#include "platform/commdlg/SaveFileDialog.h"

#include "platform/commdlg/CommDlg.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace commdlg {

namespace {

    constexpr const char* DefaultTitle = "名前を付けて保存";

    std::unordered_map<HWND, SaveFileDialog*>& openDialogs()
    {
        static std::unordered_map<HWND, SaveFileDialog*> dialogs;
        return dialogs;
    }

    bool exists(const std::string& path)
    {
        struct stat info { };
        return ::stat(path.c_str(), &info) == 0;
    }

    bool isFolder(const std::string& path)
    {
        struct stat info { };
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    std::string currentFolder()
    {
        std::string folder(4096, '\0');
        if (!getcwd(folder.data(), folder.size()))
            return "/";
        folder.resize(std::strlen(folder.c_str()));
        return folder;
    }

    kernel::DialogTemplate layOut(const std::string& title)
    {
        using controls::dialogItemInPixels;
        constexpr DWORD List = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP;
        kernel::DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.caption = title;
        t.cx = 222;
        t.cy = 140;
        t.items = {
            dialogItemInPixels("STATIC", "ファイル名(&N):", -1, SS_LEFT, 8, 8, 200, 16),
            dialogItemInPixels(
                "EDIT", "", IDC_FILE_NAME, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 8, 26, 200, 22),
            dialogItemInPixels("LISTBOX", "", IDC_FILE_LIST, List, 8, 54, 200, 148),
            dialogItemInPixels("STATIC", "ディレクトリ(&D):", -1, SS_LEFT | WS_GROUP, 220, 8, 140, 16),
            dialogItemInPixels("STATIC", "", IDC_FOLDER_NAME, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 220, 28, 216, 16),
            dialogItemInPixels("LISTBOX", "", IDC_FOLDER_LIST, List, 220, 54, 140, 148),
            dialogItemInPixels("STATIC", "ファイルの種類(&T):", -1, SS_LEFT | WS_GROUP, 8, 212, 200, 16),
            dialogItemInPixels("COMBOBOX", "", IDC_FILE_TYPES, CBS_DROPDOWNLIST | WS_TABSTOP, 8, 230, 200, 100),
            dialogItemInPixels("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 370, 26, 68, 26),
            dialogItemInPixels("BUTTON", "ｷｬﾝｾﾙ", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 370, 60, 68, 26),
        };
        return t;
    }

}

SaveFileDialog::SaveFileDialog(OPENFILENAME& ofn)
    : m_ofn(ofn)
    , m_filters(parseFilters(ofn.lpstrFilter))
    , m_defaultExtension(ofn.lpstrDefExt ? ofn.lpstrDefExt : "")
{
}

std::string SaveFileDialog::title() const
{
    return m_ofn.lpstrTitle && *m_ofn.lpstrTitle ? m_ofn.lpstrTitle : DefaultTitle;
}

int SaveFileDialog::run()
{
    kernel::DialogTemplate t = layOut(title());
    controls::DialogRequest request;
    request.instance = GetCurrentInstance();
    request.dialogTemplate = &t;
    request.owner = m_ofn.hwndOwner;
    request.procedure = procedure;
    request.parameter = reinterpret_cast<LPARAM>(this);
    request.placement = controls::DialogPlacement::CentredOnScreen;
    return controls::Dialog::runModal(request);
}

BOOL SaveFileDialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<SaveFileDialog*>(lParam);
        openDialogs()[window] = dialog;
        dialog->initialise(window);
        return FALSE;
    }
    auto it = openDialogs().find(window);
    if (it == openDialogs().end())
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        it->second->onCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NCDESTROY:
        openDialogs().erase(it);
        return FALSE;
    default:
        return FALSE;
    }
}

void SaveFileDialog::initialise(HWND window)
{
    m_window = window;
    std::string given = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    std::string name = given;
    std::string folder;
    if (size_t slash = given.find_last_of('/'); slash != std::string::npos) {
        name = given.substr(slash + 1);
        folder = slash == 0 ? "/" : given.substr(0, slash);
    }
    if (m_ofn.lpstrInitialDir && isFolder(m_ofn.lpstrInitialDir))
        folder = m_ofn.lpstrInitialDir;
    if (folder.empty() || folder[0] != '/' || !isFolder(folder))
        folder = joinPath(currentFolder(), folder);
    if (!isFolder(folder))
        folder = currentFolder();

    HWND types = GetDlgItem(window, IDC_FILE_TYPES);
    for (const FileFilter& filter : m_filters)
        SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
    int chosen = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) - 1 : 0;
    if (chosen >= static_cast<int>(m_filters.size()))
        chosen = 0;
    if (!m_filters.empty()) {
        SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
        m_patterns = m_filters[static_cast<size_t>(chosen)].patterns;
    }
    showFolder(folder);
    // The default name is selected, so that typing replaces it.
    HWND edit = GetDlgItem(window, IDC_FILE_NAME);
    SetWindowText(edit, name.c_str());
    SendMessage(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
}

void SaveFileDialog::onCommand(int id, int code)
{
    switch (id) {
    case IDOK:
        if (GetFocus() == GetDlgItem(m_window, IDC_FOLDER_LIST))
            openFolderItem();
        else
            onOK();
        break;
    case IDCANCEL:
        EndDialog(m_window, IDCANCEL);
        break;
    case IDC_FILE_LIST:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            int index = static_cast<int>(SendDlgItemMessage(m_window, IDC_FILE_LIST, LB_GETCURSEL, 0, 0));
            if (index >= 0)
                SetDlgItemText(m_window, IDC_FILE_NAME, itemText(IDC_FILE_LIST, index).c_str());
        }
        if (code == LBN_DBLCLK)
            onOK();
        break;
    case IDC_FOLDER_LIST:
        if (code == LBN_DBLCLK)
            openFolderItem();
        break;
    case IDC_FILE_TYPES:
        if (code == CBN_SELCHANGE)
            chooseFilter();
        break;
    default:
        break;
    }
}

std::string SaveFileDialog::itemText(int listId, int index) const
{
    HWND list = GetDlgItem(m_window, listId);
    auto length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string SaveFileDialog::nameTyped() const
{
    HWND edit = GetDlgItem(m_window, IDC_FILE_NAME);
    std::string text(static_cast<size_t>(GetWindowTextLength(edit)) + 1, '\0');
    int length = GetWindowText(edit, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

void SaveFileDialog::showFolder(const std::string& folder)
{
    m_folder = folder;
    SetDlgItemText(m_window, IDC_FOLDER_NAME, folder.c_str());
    FolderContents contents = listFolder(folder, m_patterns);
    HWND folders = GetDlgItem(m_window, IDC_FOLDER_LIST);
    SendMessage(folders, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : contents.folders)
        SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    HWND files = GetDlgItem(m_window, IDC_FILE_LIST);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : contents.files)
        SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void SaveFileDialog::fillFiles()
{
    showFolder(m_folder);
}

void SaveFileDialog::openFolderItem()
{
    int index = static_cast<int>(SendDlgItemMessage(m_window, IDC_FOLDER_LIST, LB_GETCURSEL, 0, 0));
    if (index < 0)
        return;
    std::string name = itemText(IDC_FOLDER_LIST, index);
    std::string folder = name == ".." ? parentOf(m_folder) : joinPath(m_folder, name);
    if (!isFolder(folder)) {
        refuse("ディレクトリ " + folder + " がありません。");
        return;
    }
    showFolder(folder);
}

void SaveFileDialog::chooseFilter()
{
    int index = static_cast<int>(SendDlgItemMessage(m_window, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0));
    if (index < 0 || index >= static_cast<int>(m_filters.size()))
        return;
    m_patterns = m_filters[static_cast<size_t>(index)].patterns;
    fillFiles();
}

void SaveFileDialog::refuse(const std::string& text)
{
    MessageBox(m_window, text.c_str(), title().c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (IsWindow(m_window))
        SendMessage(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_window, IDC_FILE_NAME)), TRUE);
}

bool SaveFileDialog::mayReplace(const std::string& path)
{
    if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT) || !exists(path))
        return true;
    std::string question = path + " は既に存在します。\n上書きしますか?";
    int answer = controls::messageBoxWith(m_window, question.c_str(), title().c_str(), MB_YESNO | MB_ICONEXCLAMATION,
        { { IDYES, "はい" }, { IDNO, "いいえ" } });
    if (answer == IDYES)
        return true;
    if (IsWindow(m_window))
        SendMessage(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_window, IDC_FILE_NAME)), TRUE);
    return false;
}

void SaveFileDialog::onOK()
{
    std::string typed = nameTyped();
    TypedName name = readTypedName(typed, m_folder, m_defaultExtension);
    switch (name.kind) {
    case TypedName::Kind::Empty:
        refuse("ファイル名を入力してください。");
        return;
    case TypedName::Kind::Patterns:
        m_patterns = name.path;
        fillFiles();
        return;
    case TypedName::Kind::Folder:
        showFolder(name.path);
        SetDlgItemText(m_window, IDC_FILE_NAME, "");
        return;
    case TypedName::Kind::MissingFolder:
        refuse("ディレクトリ " + name.path + " がありません。");
        return;
    case TypedName::Kind::BadName:
        refuse("ファイル名 " + typed + " は使えません。");
        return;
    case TypedName::Kind::File:
        // The record must take the whole path, and its offsets are 16-bit.
        if (name.path.size() + 1 > m_ofn.nMaxFile || name.path.size() > 0xFFFF)
            refuse("パス名 " + name.path + " は長すぎます。");
        else if (mayReplace(name.path))
            finish(name.path);
        return;
    }
}

void SaveFileDialog::finish(const std::string& path)
{
    std::memcpy(m_ofn.lpstrFile, path.c_str(), path.size() + 1);
    size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    m_ofn.nFileOffset = static_cast<UINT>(slash + 1);
    m_ofn.nFileExtension = dot == std::string::npos || dot == 0 ? 0 : static_cast<UINT>(slash + 1 + dot + 1);
    if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > name.size())
        std::memcpy(m_ofn.lpstrFileTitle, name.c_str(), name.size() + 1);
    bool sameExtension = m_ofn.nFileExtension && !m_defaultExtension.empty()
        && strcasecmp(path.c_str() + m_ofn.nFileExtension, m_defaultExtension.c_str()) == 0;
    if (sameExtension || m_defaultExtension.empty())
        m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
    else
        m_ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    int filter = static_cast<int>(SendDlgItemMessage(m_window, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0));
    if (filter >= 0)
        m_ofn.nFilterIndex = static_cast<DWORD>(filter + 1);
    EndDialog(m_window, IDOK);
}

}

BOOL GetSaveFileName(OPENFILENAME* ofn)
{
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        commdlg::setExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        commdlg::setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    commdlg::SaveFileDialog dialog(*ofn);
    int result = dialog.run();
    if (result < 0) {
        commdlg::setExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    commdlg::setExtendedError(0);
    return result == IDOK;
}
