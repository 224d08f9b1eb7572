// The reader of the CSV description of the processor's memory map: text in, group and variable
// records out, in line order. It is pure (no control state) and reads the text in one pass, in
// time linear in its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/CString.h"

namespace zarn {

// A line of the GROUPS section: index;name;start location;start address;size
struct CsvGroupRecord {
    LONG lIndex;           // the slot in the group array
    CString strName;       // exactly as written
    SHORT sStartLocation;  // low 16 bits, signed
    DWORD dwStartAddress;  // the bits of the 32-bit number
    DWORD dwSize;          // the bits of the 32-bit number
};

// A line of the VARS section: name;size;location;address;group index;position
struct CsvVariableRecord {
    // Upper-cased by the registry's rule, up to the field's first zero byte. The text is the
    // reader's own and valid only during the call that hands the record over: a sink that keeps
    // the name copies it.
    std::string_view strName;
    std::uint64_t nNameHash;  // zplat::HashKey(strName), as the registry files its names
    SHORT sSize;              // low 16 bits, signed: the number of values
    SHORT sLocation;          // low 16 bits, signed
    DWORD dwAddress;          // low 16 bits, unsigned (0 to 65535)
    LONG lGroupIndex;
    LONG lPosition;
};

// Receives each complete record as soon as its line has been read.
class CsvDescriptionSink {
public:
    virtual void OnGroupRecord(const CsvGroupRecord& record) = 0;
    virtual void OnVariableRecord(const CsvVariableRecord& record) = 0;

protected:
    ~CsvDescriptionSink() = default;
};

// Reads the whole text. Lines end at "\n" only; unreadable lines are skipped silently.
void ReadCsvDescription(std::string_view text, CsvDescriptionSink& sink);

// The same for raw bytes from outside (a fuzz target calls this): the text ends at the first
// zero byte, as a description handed over as a C string does.
void ReadCsvDescriptionBytes(const std::uint8_t* pData, std::size_t nSize, CsvDescriptionSink& sink);

// A number field as atoi reads it: leading white space, an optional sign, decimal digits up to
// the first other character; no digits give 0. A number beyond 32 bits is held at the nearest
// 32-bit bound (-2147483648 or 2147483647), as strtol holds its own range.
LONG ReadCsvNumber(std::string_view field);

}  // namespace zarn
