// The host's common-tools object as tests set it up: tools by name, information by key, and a
// record of everything asked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "outside/CZARN_OleWndEx.h"

namespace zarn::test {

class FakeCommonTools final : public CZARN_OleWndEx {
public:
    FakeCommonTools();

    std::map<std::string, void*> tools;              // "GetTool": name -> object (absent: null)
    std::map<std::string, std::string> information;  // "GetInformation": key -> text (absent: not set)
    std::vector<std::string> asked;                  // "GetTool:<name>" and "GetInformation:<key>"
};

}  // namespace zarn::test
