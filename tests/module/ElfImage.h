// A 64-bit ELF file read from disk, as a stranger to the module reads it: sections by name or
// type, the dynamic section with its texts, and the symbol tables. Every read is bounds-checked.
#pragma once

#include <elf.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn_test {

class ElfImage {
public:
    struct Symbol {
        std::string strName;
        Elf64_Addr nValue = 0;
        unsigned char nBinding = 0;  // STB_...
        unsigned char nType = 0;     // STT_...
        bool bDefined = false;       // in one of the file's sections
    };

    // Empty (Valid() false) when the file can't be read or is no 64-bit little-endian ELF file.
    explicit ElfImage(const std::string& strPath);

    bool Valid() const { return m_bValid; }
    const Elf64_Ehdr& Header() const { return m_header; }
    const Elf64_Shdr* Section(std::string_view name) const;
    const Elf64_Shdr* SectionOfType(Elf64_Word nType) const;

    std::vector<Elf64_Dyn> DynamicEntries() const;
    // The text at nOffset of the dynamic section's string table.
    std::optional<std::string> DynamicText(Elf64_Xword nOffset) const;
    // The symbols of the SHT_SYMTAB or SHT_DYNSYM table; empty when the file has none.
    std::vector<Symbol> Symbols(Elf64_Word nTableType) const;

private:
    template <class T>
    bool Read(Elf64_Off nOffset, T& rValue) const;
    std::optional<std::string> TextAt(const Elf64_Shdr& strings, Elf64_Word nOffset) const;

    std::string m_strBytes;
    Elf64_Ehdr m_header{};
    std::vector<Elf64_Shdr> m_sections;
    bool m_bValid = false;
};

}  // namespace zarn_test
