#include "ExampleProcessor.h"

#include <cstdio>
#include <vector>

#include "outside/CBstr.h"

CExampleProcessor::CExampleProcessor() {
    // "GetData": location, address, size and the error's address; the answer is a new CBstr that
    // the control deletes. Byte i of read n is n * 16 + i (modulo 256).
    AddMethod("GetData", ZARN_FORM_GETDATA, [this](void* pResult, const ZARN_ArgList& args) {
        ++m_nReads;
        const int nSize = args.GetInt(2);
        std::printf("GetData %d: location %d address %d size %d\n", m_nReads, args.GetInt(0), args.GetInt(1),
                    nSize);
        std::vector<BYTE> bytes(static_cast<std::size_t>(nSize));
        for (int i = 0; i < nSize; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>(m_nReads * 16 + i);
        if (int* pnError = args.GetIntPtr(3)) *pnError = 0;
        *static_cast<CBstr**>(pResult) = new CBstr(bytes.data(), nSize);
        return 1;
    });
    // "SetData": location, address, count and the bytes (the low 8 bits of each value).
    AddMethod("SetData", ZARN_FORM_SETDATA, [](void*, const ZARN_ArgList& args) {
        std::printf("SetData: location %d address %d bytes", args.GetInt(0), args.GetInt(1));
        const BYTE* pBytes = args.GetBytes(3);
        for (int i = 0; pBytes != nullptr && i < args.GetInt(2); ++i) std::printf(" %d", pBytes[i]);
        std::printf("\n");
        return 1;
    });
}
