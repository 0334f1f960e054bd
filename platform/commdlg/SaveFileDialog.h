// One run of the save-file dialog: the folder it shows, the filter chosen,
// and what the OK button makes of the name typed.
#pragma once

#include "platform/commdlg/FileDialog.h"
#include "platform/commdlg/FileNames.h"

#include <string>
#include <vector>

namespace commdlg {

class SaveFileDialog {
public:
    explicit SaveFileDialog(OPENFILENAME& ofn);

    // Shows the dialog until the user saves or cancels; the result of the
    // dialog (IDOK, IDCANCEL), or -1 when it cannot be shown.
    int run();

    static BOOL procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::string title() const;
    void initialise(HWND window);
    void onCommand(int id, int code);
    void onOK();
    void showFolder(const std::string& folder);
    void fillFiles();
    void openFolderItem();
    void chooseFilter();
    // Says what is wrong and gives the name back to the user to edit.
    void refuse(const std::string& text);
    bool mayReplace(const std::string& path);
    void finish(const std::string& path);

    std::string itemText(int listId, int index) const;
    std::string nameTyped() const;

    OPENFILENAME& m_ofn;
    HWND m_window = nullptr;
    std::vector<FileFilter> m_filters;
    std::string m_folder;
    std::string m_patterns = "*.*";
    std::string m_defaultExtension;
};

}
