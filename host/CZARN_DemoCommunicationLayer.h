// CZARN_DemoCommunicationLayer: the host's communication layer, the tool through which the
// control reaches the processor ("GetData", "SetData"). Here the link leads to the simulated
// processor; every read is timed on the loop's clock and counted for its group.
#pragma once

#include <string>
#include <vector>

#include "host/CZARN_DemoProcessor.h"
#include "host/CZARN_DemoReadStatistics.h"
#include "outside/CZARN_OleWndEx.h"

// The area of processor memory a group's read asks for, as the control asks: the low 8 bits of
// its location, the low 16 bits of its address and size.
struct ZARN_DemoReadArea {
    std::string strGroup;
    int nLocation = 0;
    int nAddress = 0;
    int nSize = 0;
};

class CZARN_DemoCommunicationLayer final : public CZARN_OleWndEx {
public:
    // A read is counted for the first area it matches exactly, else for the group "".
    CZARN_DemoCommunicationLayer(CZARN_DemoProcessor& processor, CZARN_DemoReadStatistics& statistics,
                                 std::vector<ZARN_DemoReadArea> areas);

private:
    int GetData(void* pResult, const ZARN_ArgList& args);
    int SetData(const ZARN_ArgList& args);
    const std::string& GroupOf(int nLocation, int nAddress, int nSize) const;

    CZARN_DemoProcessor& m_processor;
    CZARN_DemoReadStatistics& m_statistics;
    std::vector<ZARN_DemoReadArea> m_areas;
};
