#include "ExampleProcessor.h"

#include <vector>

#include "outside/CBstr.h"

CExampleProcessor::CExampleProcessor() {
    // "GetData": location, address, size and the error's address; the answer is a new CBstr of
    // the whole block, which the control deletes.
    AddMethod("GetData", ZARN_FORM_GETDATA, [this](void* pResult, const ZARN_ArgList& args) {
        const ExampleRead read{args.GetInt(0), args.GetInt(1), args.GetInt(2)};
        m_reads.push_back(read);
        const int nRead = GetReadCount();
        std::vector<BYTE> bytes(static_cast<std::size_t>(read.nSize));
        for (int i = 0; i < read.nSize; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>((read.nAddress + i + nRead) & 0xFF);
        if (int* pnError = args.GetIntPtr(3)) *pnError = 0;
        *static_cast<CBstr**>(pResult) = new CBstr(bytes.data(), read.nSize);
        return 1;
    });
    // "SetData": location, address, count and the bytes (the low 8 bits of each value).
    AddMethod("SetData", ZARN_FORM_SETDATA, [this](void*, const ZARN_ArgList& args) {
        const BYTE* pBytes = args.GetBytes(3);
        ++m_nWrites;
        m_lastWrite = {args.GetInt(0), args.GetInt(1), args.GetInt(2),
                       args.GetInt(2) > 0 && pBytes != nullptr ? pBytes[0] : -1};
        return 1;
    });
}
