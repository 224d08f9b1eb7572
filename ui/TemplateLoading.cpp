#include "ui/TemplateLoading.h"

#include <memory>

#include "outside/CZARN_OleWndEx.h"
#include "platform/files/CFile.h"
#include "platform/files/CFileFind.h"
#include "ui/DescriptionTemplate.h"

namespace zarn {

namespace {

// The file's text, or false when it can't be opened or is too large to be a template.
bool ReadTemplateText(const CString& strPath, CString& rstrText) {
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone)) return false;
    const ULONGLONG nLength = file.GetLength();
    if (nLength > kMaxTemplateBytes) return false;
    const auto nBytes = static_cast<UINT>(nLength);
    // One byte more for the zero that ends the text: a file with a zero byte inside ends there.
    const auto pBuffer = std::make_unique<char[]>(nBytes + 1);
    const UINT nRead = file.Read(pBuffer.get(), nBytes);
    pBuffer[nRead] = '\0';
    rstrText = CString(pBuffer.get());
    file.Close();
    return true;
}

}  // namespace

std::vector<ZARN_Template> LoadTemplates(CZARN_OleWndEx* pCommonTools) {
    std::vector<ZARN_Template> templates;
    CString strFolder;
    if (pCommonTools != nullptr) pCommonTools->InvokeHelperEx("GetInformation", &strFolder, "APPPATH");
    if (strFolder.IsEmpty()) return templates;

    CFileFind finder;
    BOOL bMore = finder.FindFile(strFolder + "\\Templates\\*.desc");
    while (bMore) {
        bMore = finder.FindNextFile();
        if (finder.IsDots() || finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) continue;
        const CString strPath = finder.GetFilePath();
        ZARN_Template found;
        if (!ReadTemplateText(strPath, found.strText)) continue;
        found.strName = TemplateNameFromPath(strPath);
        templates.push_back(std::move(found));
    }
    return templates;
}

}  // namespace zarn
