/*
 * Fills description templates by successive text replacements on a copy, and takes names out of
 * paths or checks them by searching for separators. The functions share no state, and the caller's
 * strings stay unchanged.
 */
#include "ui/DescriptionTemplate.h"

namespace zarn {

namespace {

// A number of a scale as a description writes it.
CString ScaleNumber(LONG lValue) {
    CString strNumber;
    // The ".0" is fixed text, so 255 gives "255.0" and -5 gives "-5.0".
    strNumber.Format("%d.0", static_cast<int>(lValue));
    return strNumber;
}

}  // namespace

CString FillTemplate(const CString& strTemplate, const CString& strVarName, const ZARN_Scale& scale) {
    CString strText = strTemplate;
    strText.Replace("TOREPLACE", strVarName);
    strText.Replace("REPLACEDISPLAYUPPER", ScaleNumber(scale.lDisplayUpper));
    strText.Replace("REPLACEDISPLAYLOWER", ScaleNumber(scale.lDisplayLower));
    strText.Replace("REPLACEREALUPPER", ScaleNumber(scale.lRealUpper));
    strText.Replace("REPLACEREALLOWER", ScaleNumber(scale.lRealLower));
    strText.Replace("REPLACEPHYSUPPER", ScaleNumber(scale.lPhysUpper));
    strText.Replace("REPLACEPHYSLOWER", ScaleNumber(scale.lPhysLower));
    // The step is unsigned, but a description shows it as a signed number.
    strText.Replace("REPLACEDISPLAYSTEP", ScaleNumber(static_cast<LONG>(scale.uDisplayStep)));
    return strText;
}

CString TemplateNameFromPath(const CString& strPath) {
    const int nDot = strPath.ReverseFind('.');
    const CString strBeforeDot = nDot >= 0 ? strPath.Left(nDot) : strPath;
    const int nSeparator = strBeforeDot.ReverseFind('\\');
    // Without a separator ReverseFind gives -1, so Mid starts at 0 and keeps the whole name.
    return strBeforeDot.Mid(nSeparator + 1);
}

bool IsPlainFileName(const CString& strName) {
    // A colon is refused too, since Windows reads it as a drive or stream mark.
    if (strName.Find('\\') >= 0 || strName.Find('/') >= 0 || strName.Find(':') >= 0) return false;
    return strName != "." && strName != "..";
}

}  // namespace zarn
