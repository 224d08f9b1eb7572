// CZARN_DemoDisplayManager: the host's display manager. The control hands it the description of
// a display control made in debug mode ("AppendDescription"); it keeps every text it was given.
#pragma once

#include <string>
#include <vector>

#include "outside/CZARN_OleWndEx.h"

class CZARN_DemoDisplayManager final : public CZARN_OleWndEx {
public:
    CZARN_DemoDisplayManager();
    // In the order they came.
    const std::vector<std::string>& Descriptions() const { return m_descriptions; }

private:
    std::vector<std::string> m_descriptions;
};
