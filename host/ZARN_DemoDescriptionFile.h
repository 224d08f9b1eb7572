// Whether the control wrote a description into the project folder. The control reports nothing
// about the file it writes (it hands the description to the display manager first and then
// writes "<ProjectDir>DEBUG\<name>.desc" when it can), so the demo host looks for itself before
// it tells the user that the file is there.
#pragma once

#include <string>

// The bytes a description file holds for a description: every line feed as carriage return plus
// line feed, nothing added.
std::string ZARN_DemoDescriptionFileBytes(const std::string& strDescription);

// Whether "<strProjectDir>DEBUG/<strName>.desc" is a regular file holding exactly those bytes.
// strProjectDir ends with "/".
bool ZARN_DemoDescriptionFileHolds(const std::string& strProjectDir, const std::string& strName,
                                   const std::string& strDescription);
