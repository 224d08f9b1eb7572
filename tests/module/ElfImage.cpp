/*
 * Reads a whole ELF file into memory and answers questions from that copy. The constructor checks
 * the header and collects the section headers; the look-ups then find a section among these, and
 * follow its sh_link to the string table that holds its texts. Fixed-size records are copied out
 * through Read, and names come from TextAt.
 */
#include "tests/module/ElfImage.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace zarn_test {

ElfImage::ElfImage(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    m_strBytes = content.str();
    // A file that couldn't be opened leaves no bytes, so this first Read fails. The e_shentsize
    // check lets the loop below step by sizeof(Elf64_Shdr).
    if (!Read(0, m_header) || std::memcmp(m_header.e_ident, ELFMAG, SELFMAG) != 0 ||
        m_header.e_ident[EI_CLASS] != ELFCLASS64 || m_header.e_ident[EI_DATA] != ELFDATA2LSB ||
        m_header.e_shentsize != sizeof(Elf64_Shdr)) {
        return;
    }
    for (Elf64_Half i = 0; i < m_header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!Read(m_header.e_shoff + i * sizeof(Elf64_Shdr), section)) return;
        m_sections.push_back(section);
    }
    // Section indexes m_sections with e_shstrndx, so it relies on this check.
    m_bValid = m_header.e_shstrndx < m_sections.size();
}

// Defined here and not in the header, as just this file's members use it.
template <class T>
bool ElfImage::Read(Elf64_Off nOffset, T& rValue) const {
    // Subtracting after the first test avoids the overflow that nOffset + sizeof(T) could have.
    // With 100 bytes and offset 90, 10 are left, too few for a 64-byte section header.
    if (nOffset > m_strBytes.size() || m_strBytes.size() - nOffset < sizeof(T)) return false;
    std::memcpy(&rValue, m_strBytes.data() + nOffset, sizeof(T));
    return true;
}

std::optional<std::string> ElfImage::TextAt(const Elf64_Shdr& strings, Elf64_Word nOffset) const {
    if (nOffset >= strings.sh_size || strings.sh_offset + strings.sh_size > m_strBytes.size()) {
        return std::nullopt;
    }
    const char* pszBegin = m_strBytes.data() + strings.sh_offset + nOffset;
    const std::size_t nMax = strings.sh_size - nOffset;
    // Stops at the table's end if the text has no terminating zero.
    return std::string(pszBegin, strnlen(pszBegin, nMax));
}

const Elf64_Shdr* ElfImage::Section(std::string_view name) const {
    if (!m_bValid) return nullptr;
    for (const Elf64_Shdr& section : m_sections) {
        // An unreadable name gives nullopt, which equals no name. The pointer returned points into
        // m_sections, so it is good only as long as the image.
        if (TextAt(m_sections[m_header.e_shstrndx], section.sh_name) == name) return &section;
    }
    return nullptr;
}

const Elf64_Shdr* ElfImage::SectionOfType(Elf64_Word nType) const {
    for (const Elf64_Shdr& section : m_sections) {
        if (section.sh_type == nType) return &section;
    }
    return nullptr;
}

std::vector<Elf64_Dyn> ElfImage::DynamicEntries() const {
    std::vector<Elf64_Dyn> entries;
    const Elf64_Shdr* pDynamic = SectionOfType(SHT_DYNAMIC);
    if (pDynamic == nullptr) return entries;
    for (Elf64_Xword n = 0; n + sizeof(Elf64_Dyn) <= pDynamic->sh_size; n += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry{};
        // DT_NULL ends the list even when the section has room for more entries.
        if (!Read(pDynamic->sh_offset + n, entry) || entry.d_tag == DT_NULL) break;
        entries.push_back(entry);
    }
    return entries;
}

std::optional<std::string> ElfImage::DynamicText(Elf64_Xword nOffset) const {
    const Elf64_Shdr* pDynamic = SectionOfType(SHT_DYNAMIC);
    if (pDynamic == nullptr || pDynamic->sh_link >= m_sections.size()) return std::nullopt;
    return TextAt(m_sections[pDynamic->sh_link], static_cast<Elf64_Word>(nOffset));
}

std::vector<ElfImage::Symbol> ElfImage::Symbols(Elf64_Word nTableType) const {
    std::vector<Symbol> symbols;
    const Elf64_Shdr* pTable = SectionOfType(nTableType);
    if (pTable == nullptr || pTable->sh_link >= m_sections.size()) return symbols;
    // A partial entry at the end is ignored: 60 bytes hold two 24-byte symbols.
    for (Elf64_Xword n = 0; n + sizeof(Elf64_Sym) <= pTable->sh_size; n += sizeof(Elf64_Sym)) {
        Elf64_Sym raw{};
        if (!Read(pTable->sh_offset + n, raw)) break;
        Symbol symbol;
        // A symbol whose name can't be read is kept, with an empty name.
        symbol.strName = TextAt(m_sections[pTable->sh_link], raw.st_name).value_or("");
        symbol.nValue = raw.st_value;
        symbol.nBinding = ELF64_ST_BIND(raw.st_info);
        symbol.nType = ELF64_ST_TYPE(raw.st_info);
        symbol.bDefined = raw.st_shndx != SHN_UNDEF;
        symbols.push_back(symbol);
    }
    return symbols;
}

}  // namespace zarn_test
