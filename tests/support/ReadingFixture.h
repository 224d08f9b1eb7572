// A control with common tools and a scripted processor, ready to take a description: the
// fixture of every test that reads the processor.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ControlFixture.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"

namespace zarn::test {

class ReadingFixture : public ControlFixture {
protected:
    ReadingFixture() {
        tools.tools["CommunicationLayer"] = static_cast<CZARN_OleWndEx*>(&processor);
        ctrl->SetCommonTools(reinterpret_cast<LONG_PTR>(static_cast<CZARN_OleWndEx*>(&tools)));
    }

    // Loads a description; the first read of every group is answered with zeros of its size.
    void Load(const char* pszText) {
        ctrl->ExtractVariableFromCsvData(pszText);
        ExpectLockReleased();
    }

    std::vector<LONG> Values(const char* pszName) const {
        std::vector<LONG> values;
        CZARN_Data* pVariable = Variable(pszName);
        for (int i = 0; pVariable != nullptr && i < pVariable->m_sValueCount; ++i)
            values.push_back(pVariable->GetValue(i));
        return values;
    }

    // The locations of the groups read so far, in order, and a fresh start.
    std::vector<int> TakeReadLocations() {
        std::vector<int> locations;
        for (const auto& request : processor.requests) locations.push_back(request.nLocation);
        processor.requests.clear();
        return locations;
    }

    static FakeCommunicationLayer::Read Block(std::vector<BYTE> bytes) { return {std::move(bytes), 0, 1}; }
    static FakeCommunicationLayer::Read NoBlock() { return {std::nullopt, 0, 1}; }
    static FakeCommunicationLayer::Read Silent() { return {std::nullopt, 54, 1}; }

    FakeCommonTools tools;
    FakeCommunicationLayer processor;
};

}  // namespace zarn::test
