// The CSV reader on any bytes: every record it hands out is read back, so a field built from
// memory it should not have read shows under ASan.
#include <cstddef>
#include <cstdint>

#include "description/CsvDescriptionReader.h"

namespace {

class TouchingSink final : public zarn::CsvDescriptionSink {
public:
    void OnGroupRecord(const zarn::CsvGroupRecord& record) override {
        Add(record.lIndex, record.sStartLocation, record.dwStartAddress, record.dwSize);
        Touch(record.strName);
    }
    void OnVariableRecord(const zarn::CsvVariableRecord& record) override {
        Add(record.sSize, record.sLocation, record.dwAddress, record.lGroupIndex, record.lPosition);
        Touch(record.strName);
    }
    unsigned long m_nSum = 0;

private:
    template <typename... Numbers>
    void Add(Numbers... numbers) {
        ((m_nSum += static_cast<unsigned long>(numbers)), ...);
    }
    void Touch(const CString& strName) {
        const char* psz = strName;
        for (int i = 0; i < strName.GetLength(); ++i) m_nSum += static_cast<unsigned char>(psz[i]);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    TouchingSink sink;
    zarn::ReadCsvDescriptionBytes(pData, nSize, sink);
    return 0;
}
