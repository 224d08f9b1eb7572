// The module's file as the loader and a host see it: its name and the name its dynamic section
// gives it, what it exports and keeps to itself, that nothing pins it in memory once its last
// handle goes, and that its start is its last static initialiser.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/detail/ModuleIdentity.h"
#include "tests/module/ElfImage.h"
#include "tests/module/LoadedModule.h"

namespace {

using zarn_test::ElfImage;

const ElfImage& ModuleImage() {
    static const ElfImage image(ZARN_MODULE_PATH);
    return image;
}

std::optional<ElfImage::Symbol> FindSymbol(const std::vector<ElfImage::Symbol>& symbols,
                                           const std::string& strName) {
    const auto found = std::find_if(symbols.begin(), symbols.end(), [&](const ElfImage::Symbol& symbol) {
        return symbol.strName == strName && symbol.bDefined;
    });
    if (found == symbols.end()) return std::nullopt;
    return *found;
}

TEST(ModuleFile, IsZarnDataManagerOcxAndItsDynamicSectionNamesItDataMgrOcx) {
    EXPECT_EQ(std::filesystem::path(ZARN_MODULE_PATH).filename(), "ZARN_DataManager.OCX");
    const ElfImage& image = ModuleImage();
    ASSERT_TRUE(image.Valid());
    EXPECT_EQ(image.Header().e_type, ET_DYN);

    std::vector<std::string> sonames;
    for (const Elf64_Dyn& entry : image.DynamicEntries()) {
        if (entry.d_tag == DT_SONAME) sonames.push_back(image.DynamicText(entry.d_un.d_val).value_or("?"));
    }
    EXPECT_EQ(sonames, std::vector<std::string>{"DataMgr.OCX"});
}

// The loader never unloads a library marked "no delete", nor one with unique symbols; the
// module's end would then not run when its last handle goes.
TEST(ModuleFile, NothingKeepsTheModuleLoadedOnceItsLastHandleGoes) {
    const ElfImage& image = ModuleImage();
    ASSERT_TRUE(image.Valid());
    for (const Elf64_Dyn& entry : image.DynamicEntries()) {
        if (entry.d_tag == DT_FLAGS_1) {
            EXPECT_EQ(entry.d_un.d_val & DF_1_NODELETE, 0U);
        }
    }
    for (const ElfImage::Symbol& symbol : image.Symbols(SHT_DYNSYM)) {
        EXPECT_NE(symbol.nBinding, STB_GNU_UNIQUE) << symbol.strName;
    }
}

class ModuleExports : public zarn_test::LoadedModule {};

// The C functions a host or the platform looks up by name: the resources, the class objects and
// unloading, and self-registration.
TEST_F(ModuleExports, EachEntryPointIsAFunctionOfTheModuleItselfUnderItsPlainName) {
    const std::vector<ElfImage::Symbol> exported = ModuleImage().Symbols(SHT_DYNSYM);
    for (const char* pszName : {"ZarnResourceDirectory", "DllGetClassObject", "DllCanUnloadNow",
                                "DllRegisterServer", "DllUnregisterServer"}) {
        SCOPED_TRACE(pszName);
        const std::optional<ElfImage::Symbol> symbol = FindSymbol(exported, pszName);
        ASSERT_TRUE(symbol.has_value());
        EXPECT_EQ(symbol->nType, STT_FUNC);
        EXPECT_EQ(symbol->nBinding, STB_GLOBAL);
        void* pFunction = dlsym(Module(), pszName);
        ASSERT_NE(pFunction, nullptr);
        EXPECT_TRUE(zplat::ModuleHoldsAddress(Module(), pFunction));
    }
}

// The module's own state and its start are the module's alone: exported, another module's copy
// could stand in for them.
TEST_F(ModuleExports, TheModulesStateAndStartAreNotExported) {
    for (const char* pszName : {"_Z23AfxGetStaticModuleStatev", "ZarnModuleStart"}) {
        SCOPED_TRACE(pszName);
        EXPECT_EQ(dlsym(Module(), pszName), nullptr);
        EXPECT_FALSE(FindSymbol(ModuleImage().Symbols(SHT_DYNSYM), pszName).has_value());
    }
}

// The loader runs a library's initialisers in the order of its table, which the link gave. The
// start, which runs InitInstance, must come after every other initialiser of the module (the
// registered messages, the dialog templates, the factories and the module object).
TEST_F(ModuleExports, TheModulesStartIsTheLastOfItsStaticInitialisers) {
    const ElfImage& image = ModuleImage();
    const Elf64_Shdr* pInitArray = image.Section(".init_array");
    ASSERT_NE(pInitArray, nullptr);
    const std::optional<ElfImage::Symbol> start = FindSymbol(image.Symbols(SHT_SYMTAB), "ZarnModuleStart");
    ASSERT_TRUE(start.has_value()) << "the module's symbol table is needed (an unstripped build)";

    link_map* pLinkMap = nullptr;
    ASSERT_EQ(dlinfo(Module(), RTLD_DI_LINKMAP, &pLinkMap), 0) << dlerror();
    const auto* pEntries = reinterpret_cast<const ElfW(Addr)*>(pLinkMap->l_addr + pInitArray->sh_addr);
    const std::size_t nEntries = pInitArray->sh_size / sizeof(ElfW(Addr));
    ASSERT_GE(nEntries, 2U);
    const ElfW(Addr) startAddress = pLinkMap->l_addr + start->nValue;
    EXPECT_EQ(pEntries[nEntries - 1], startAddress);
    EXPECT_EQ(std::count(pEntries, pEntries + nEntries, startAddress), 1);
}

}  // namespace
