// Description templates: the key words a template holds, how a template is filled for one
// variable, the name a template file gives, and which variable names may name a description
// file. Pure text work; the files themselves are read and written by the description handler.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace zarn {

// The seven numbers of a scale, with the configuration dialog's defaults.
struct ZARN_Scale {
    LONG lDisplayUpper = 255;
    LONG lDisplayLower = 0;
    LONG lRealUpper = 255;
    LONG lRealLower = 0;
    LONG lPhysUpper = 255;
    LONG lPhysLower = 0;
    UINT uDisplayStep = 25;
};

// Replaces every "TOREPLACE" by the name, then, in this order, every "REPLACEDISPLAYUPPER",
// "REPLACEDISPLAYLOWER", "REPLACEREALUPPER", "REPLACEREALLOWER", "REPLACEPHYSUPPER",
// "REPLACEPHYSLOWER" and "REPLACEDISPLAYSTEP" by its number written as "%d.0". Each step
// scans what the step before produced, so key words inside the name are replaced too; the
// display step goes through "%d" as well, so a step of 2^31 or more comes out negative.
CString FillTemplate(const CString& strTemplate, const CString& strVarName, const ZARN_Scale& scale);

// The name a template file is listed under: its path cut before the last "." and after the
// last "\" before that ("C:\App\Templates\Gain.fader.desc" gives "Gain.fader"). A path
// without a "." gives its last component whole.
CString TemplateNameFromPath(const CString& strPath);

// Whether a variable name may name a description file of its own in the description folder:
// it holds no "\", "/" or ":", and it is neither "." nor "..". Any other name stays a file name
// inside that folder once ".desc" is appended.
bool IsPlainFileName(const CString& strName);

}  // namespace zarn
