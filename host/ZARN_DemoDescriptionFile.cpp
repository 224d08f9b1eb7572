/*
 * Rebuilds the bytes a description file should contain and compares them with the file on disk;
 * any read failure simply counts as "not there", its reason dropped.
 */
#include "host/ZARN_DemoDescriptionFile.h"

#include "host/ZARN_DemoInputFile.h"

std::string ZARN_DemoDescriptionFileBytes(const std::string& strDescription) {
    std::string strBytes;
    // The extra sixteenth is room for the added carriage returns; more line feeds only cost a
    // reallocation.
    strBytes.reserve(strDescription.size() + strDescription.size() / 16);
    for (const char ch : strDescription) {
        // "a\nb" becomes "a\r\nb", and a carriage return already present is kept, so "\r\n"
        // becomes "\r\r\n".
        if (ch == '\n') strBytes += '\r';
        strBytes += ch;
    }
    return strBytes;
}

bool ZARN_DemoDescriptionFileHolds(const std::string& strProjectDir, const std::string& strName,
                                   const std::string& strDescription) {
    const std::string strExpected = ZARN_DemoDescriptionFileBytes(strDescription);
    std::string strBytes;
    std::string strError;
    // A file longer than the bytes expected is read no further than one byte past them.
    return ZARN_DemoReadInputFile(strProjectDir + "DEBUG/" + strName + ".desc", "description file", strBytes,
                                  strError, strExpected.size() + 1) &&
           strBytes == strExpected;
}
