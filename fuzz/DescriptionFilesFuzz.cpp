// Template filling and the description-file handler. The input is: a template text, a variable
// name (each up to a zero byte), the seven numbers of a scale (four bytes each), then the
// description and the name that UM_ADDNEWDESCRIPTION hands over (each up to a zero byte). The
// template is filled and its name taken as a template file's; then the filled text goes through
// the handler with the name, and with the handler's own text.
// Files are written only below a fresh temporary folder, the project folder of the common tools;
// after every input the folder must hold nothing but "Show1\DEBUG\<plain name>.desc" files, and
// the folder around it nothing but it, or the target stops with the name of what it found.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "control/DataManagerMessages.h"
#include "fuzz/FuzzHost.h"
#include "fuzz/FuzzInput.h"
#include "tests/support/ScratchFolder.h"
#include "ui/DescriptionTemplate.h"

namespace fs = std::filesystem;
using zarn::fuzz::FuzzInput;

namespace {

fs::path g_container;  // holds the project folder and nothing else
fs::path g_project;
fs::path g_startFolder;

std::string WindowsForm(const fs::path& path) {
    std::string text = path.string();
    for (char& ch : text)
        if (ch == '/') ch = '\\';
    return text;
}

[[noreturn]] void Stray(const fs::path& path) {
    std::fprintf(stderr, "description files: unexpected file %s\n", path.string().c_str());
    std::abort();
}

// Only description files of plain names in the DEBUG folder; then a fresh folder for the next input.
void CheckAndEmptyProject() {
    for (const auto& entry : fs::directory_iterator(g_container))
        if (entry.path() != g_project) Stray(entry.path());
    const fs::path debug = g_project / "Show1" / "DEBUG";
    for (const auto& entry : fs::recursive_directory_iterator(g_project)) {
        const fs::path& path = entry.path();
        if (path == g_project / "Show1" || path == debug) continue;
        const std::string strFile = path.filename().string();
        const std::string strSuffix = ".desc";
        const bool bDescription =
            strFile.size() >= strSuffix.size() &&
            strFile.compare(strFile.size() - strSuffix.size(), strSuffix.size(), strSuffix) == 0;
        if (path.parent_path() != debug || !entry.is_regular_file() || !bDescription ||
            !zarn::IsPlainFileName(CString(strFile.substr(0, strFile.size() - strSuffix.size()).c_str())))
            Stray(path);
    }
    fs::current_path(g_startFolder);  // the handler moves into the DEBUG folder
    fs::remove_all(debug);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn::fuzz::KeepFilesInWorkingFolder();
    g_startFolder = fs::current_path();
    static const zarn_test::ScratchFolder container("zarn-fuzz");  // removed at exit
    if (container.Path().empty()) std::abort();
    g_container = container.Path();
    g_project = g_container / "project";
    fs::create_directories(g_project / "Show1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    FuzzInput input(pData, nSize);
    const std::string strTemplate = input.Text();
    const std::string strVarName = input.Text();
    zarn::ZARN_Scale scale;
    scale.lDisplayUpper = static_cast<LONG>(input.DoubleWord());
    scale.lDisplayLower = static_cast<LONG>(input.DoubleWord());
    scale.lRealUpper = static_cast<LONG>(input.DoubleWord());
    scale.lRealLower = static_cast<LONG>(input.DoubleWord());
    scale.lPhysUpper = static_cast<LONG>(input.DoubleWord());
    scale.lPhysLower = static_cast<LONG>(input.DoubleWord());
    scale.uDisplayStep = input.DoubleWord();
    const std::string strDescription = input.Text();
    const std::string strName = input.Text();

    const CString strFilled = zarn::FillTemplate(strTemplate.c_str(), strVarName.c_str(), scale);
    const CString strTemplateName = zarn::TemplateNameFromPath(strTemplate.c_str());
    {
        zarn::fuzz::FuzzHost host;
        host.tools.information["ProjectDir"] = WindowsForm(g_project / "Show1") + "\\";
        host.ConnectTools();
        const HWND hWnd = host.ctrl->GetSafeHwnd();
        SendMessageA(hWnd, UM_ADDNEWDESCRIPTION, reinterpret_cast<WPARAM>(strFilled.GetString()),
                     reinterpret_cast<LPARAM>(strVarName.c_str()));
        SendMessageA(hWnd, UM_ADDNEWDESCRIPTION, reinterpret_cast<WPARAM>(strDescription.c_str()),
                     reinterpret_cast<LPARAM>(strName.c_str()));
        SendMessageA(hWnd, UM_ADDNEWDESCRIPTION, reinterpret_cast<WPARAM>(strDescription.c_str()),
                     reinterpret_cast<LPARAM>(strTemplateName.GetString()));
    }
    CheckAndEmptyProject();
    return 0;
}
