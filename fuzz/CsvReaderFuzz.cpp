// The CSV reader on any bytes: every record it hands out is read back, so a field built from
// memory it should not have read shows under ASan.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "description/CsvDescriptionReader.h"
#include "platform/core/KeyHash.h"

namespace {

class TouchingSink final : public zarn::CsvDescriptionSink {
public:
    void OnGroupRecord(const zarn::CsvGroupRecord& record) override {
        Add(record.lIndex, record.sStartLocation, record.dwStartAddress, record.dwSize);
        Touch(record.strName.View());
    }
    void OnVariableRecord(const zarn::CsvVariableRecord& record) override {
        Add(record.sSize, record.sLocation, record.dwAddress, record.lGroupIndex, record.lPosition,
            record.nNameHash);
        Touch(record.strName);
        // The hash handed on is the registry's hash of the name handed on.
        if (record.nNameHash != zplat::HashKey(record.strName)) __builtin_trap();
    }
    unsigned long m_nSum = 0;

private:
    template <typename... Numbers>
    void Add(Numbers... numbers) {
        ((m_nSum += static_cast<unsigned long>(numbers)), ...);
    }
    void Touch(std::string_view name) {
        for (const char ch : name) m_nSum += static_cast<unsigned char>(ch);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    TouchingSink sink;
    zarn::ReadCsvDescriptionBytes(pData, nSize, sink);
    return 0;
}
