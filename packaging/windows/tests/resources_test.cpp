// The Windows programs as shipped, read back from the files: GUI subsystem and its
// version, bitness, only system DLLs imported, no debug information in a release build,
// and the embedded icon, manifest and version record. Run as: resources_test <64-bit vessmar.exe>
// [<32-bit vessmar.exe>]
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Program {
    std::string path;
    int bits; // 64 or 32
};

std::vector<Program> programs;

void PrintTo(const Program &program, std::ostream *out) {
    *out << program.path;
}

std::wstring widePath(const std::string &path) {
    return {path.begin(), path.end()}; // our build paths are ASCII
}

// The parts of a PE file's headers that matter here, read from its bytes.
struct PeFacts {
    std::uint16_t machine = 0;
    std::uint16_t subsystem = 0;
    std::uint16_t subsystemMajor = 0, subsystemMinor = 0;
    std::set<std::string> importedDlls; // lower case
    std::vector<std::string> sections;  // names, long ones read from the string table
};

template <class T> T readAt(const std::vector<char> &bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class OptionalHeader>
void readOptionalHeader(const std::vector<char> &bytes, std::size_t ntOffset, PeFacts &facts) {
    const auto header =
        readAt<OptionalHeader>(bytes, ntOffset + offsetof(IMAGE_NT_HEADERS32, OptionalHeader));
    facts.subsystem = header.Subsystem;
    facts.subsystemMajor = header.MajorSubsystemVersion;
    facts.subsystemMinor = header.MinorSubsystemVersion;

    // Imports: a virtual address is turned into a file offset through the section table.
    const auto file = readAt<IMAGE_FILE_HEADER>(bytes, ntOffset + 4);
    const std::size_t sections =
        ntOffset + 4 + sizeof(IMAGE_FILE_HEADER) + file.SizeOfOptionalHeader;
    auto fileOffset = [&](std::uint32_t rva) -> std::size_t {
        for (unsigned i = 0; i < file.NumberOfSections; ++i) {
            const auto section =
                readAt<IMAGE_SECTION_HEADER>(bytes, sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= section.VirtualAddress &&
                rva < section.VirtualAddress + section.SizeOfRawData)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        return bytes.size();
    };
    const IMAGE_DATA_DIRECTORY imports = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (std::size_t entry = fileOffset(imports.VirtualAddress);;
         entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto descriptor = readAt<IMAGE_IMPORT_DESCRIPTOR>(bytes, entry);
        if (descriptor.Name == 0)
            break;
        std::string name;
        for (std::size_t at = fileOffset(descriptor.Name); at < bytes.size() && bytes[at]; ++at)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(bytes[at])));
        facts.importedDlls.insert(name);
    }
}

PeFacts readPe(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    PeFacts facts;
    const auto ntOffset = static_cast<std::size_t>(readAt<IMAGE_DOS_HEADER>(bytes, 0).e_lfanew);
    const auto file = readAt<IMAGE_FILE_HEADER>(bytes, ntOffset + 4);
    facts.machine = file.Machine;
    // A name longer than eight characters (".debug_info") is "/offset" into the COFF
    // string table, which follows the symbol table.
    const std::size_t table = ntOffset + 4 + sizeof(IMAGE_FILE_HEADER) + file.SizeOfOptionalHeader;
    const std::size_t strings = file.PointerToSymbolTable + file.NumberOfSymbols * std::size_t{18};
    for (unsigned i = 0; i < file.NumberOfSections; ++i) {
        const auto section =
            readAt<IMAGE_SECTION_HEADER>(bytes, table + i * sizeof(IMAGE_SECTION_HEADER));
        std::string name(reinterpret_cast<const char *>(section.Name),
                         strnlen(reinterpret_cast<const char *>(section.Name), 8));
        if (name.size() > 1 && name[0] == '/' && file.PointerToSymbolTable != 0) {
            std::string longName;
            for (std::size_t at = strings + std::stoul(name.substr(1));
                 at < bytes.size() && bytes[at] != 0; ++at)
                longName += bytes[at];
            name = longName;
        }
        facts.sections.push_back(name);
    }
    if (facts.machine == IMAGE_FILE_MACHINE_AMD64)
        readOptionalHeader<IMAGE_OPTIONAL_HEADER64>(bytes, ntOffset, facts);
    else
        readOptionalHeader<IMAGE_OPTIONAL_HEADER32>(bytes, ntOffset, facts);
    return facts;
}

// The program's resources, loaded as data: no code of it runs, and a 32-bit file loads
// into this 64-bit process just the same.
struct ModuleDeleter {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

Module loadAsData(const std::string &path) {
    return Module(LoadLibraryExW(widePath(path).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

std::string resourceBytes(HMODULE module, const wchar_t *name, const wchar_t *type) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr)
        return {};
    const auto *data = static_cast<const char *>(LockResource(LoadResource(module, found)));
    return {data, SizeofResource(module, found)};
}

class ShippedProgram : public testing::TestWithParam<Program> {};

TEST_P(ShippedProgram, isAGuiProgramOfItsBitnessThatNeedsNoDllBesideIt) {
    const Program &program = GetParam();
    const PeFacts facts = readPe(program.path);
    EXPECT_EQ(facts.machine,
              program.bits == 64 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(facts.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    if (program.bits == 32) {
        EXPECT_EQ(facts.subsystemMajor, 5);
        EXPECT_EQ(facts.subsystemMinor, 0);
    }
    // Every import is a DLL of Windows itself: nothing of the compiler's run-time.
    const std::set<std::string> system{"kernel32.dll", "user32.dll",  "gdi32.dll",  "comctl32.dll",
                                       "advapi32.dll", "shell32.dll", "msvcrt.dll", "ole32.dll",
                                       "oleaut32.dll", "uxtheme.dll", "imm32.dll",  "version.dll"};
    EXPECT_FALSE(facts.importedDlls.empty());
    for (const std::string &dll : facts.importedDlls)
        EXPECT_TRUE(system.count(dll) == 1) << dll;
}

TEST_P(ShippedProgram, carriesNoDebugInformationInARelease) {
    const PeFacts facts = readPe(GetParam().path);
    ASSERT_EQ(std::count(facts.sections.begin(), facts.sections.end(), ".text"), 1);
    if (!VESSMAR_STRIPPED)
        GTEST_SKIP() << "not a release build: the program keeps its debug information";
    for (const std::string &name : facts.sections)
        EXPECT_NE(name.rfind(".debug", 0), 0u) << name;
    EXPECT_LT(std::ifstream(GetParam().path, std::ios::binary | std::ios::ate).tellg(), 600'000)
        << "a download of at most 600 KB";
}

TEST_P(ShippedProgram, holdsTheIconMAINICONWithOne64By64Image) {
    const Module module = loadAsData(GetParam().path);
    ASSERT_TRUE(module);
    const std::string bytes = resourceBytes(module.get(), L"MAINICON", RT_GROUP_ICON);
    const std::vector<char> group(bytes.begin(), bytes.end());
    // GRPICONDIR: reserved, type 1, count; then 14-byte entries.
    ASSERT_GE(group.size(), 6u + 14u);
    EXPECT_EQ(readAt<std::uint16_t>(group, 2), 1);
    ASSERT_EQ(readAt<std::uint16_t>(group, 4), 1);
    const std::vector<char> entry(group.begin() + 6, group.end());
    EXPECT_EQ(static_cast<unsigned char>(entry[0]), 64); // width
    EXPECT_EQ(static_cast<unsigned char>(entry[1]), 64); // height
    EXPECT_EQ(readAt<std::uint16_t>(entry, 6), 32);      // bits per pixel
    const std::uint16_t id = readAt<std::uint16_t>(entry, 12);
    const std::string image = resourceBytes(module.get(), MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_FALSE(image.empty());

    // Windows decodes it to a 64 × 64 icon whose ground is opaque pure blue.
    HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char *>(image.data())),
                                          static_cast<DWORD>(image.size()), TRUE, 0x00030000, 64,
                                          64, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 64;
    format.bmiHeader.biHeight = -64; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(64 * 64);
    HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, info.hbmColor, 0, 64, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    ASSERT_EQ(rows, 64);
    EXPECT_EQ(pixels[0], 0xFF0000FFu); // A R G B: opaque blue in the corner
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                            [](std::uint32_t argb) { return (argb >> 24) == 0xFF; }));
}

TEST_P(ShippedProgram, holdsTheManifest) {
    const Module module = loadAsData(GetParam().path);
    ASSERT_TRUE(module);
    const std::string manifest = resourceBytes(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    for (const char *part : {
             ">true/pm</dpiAware>",
             // Per monitor, version 2 wherever the system knows it; 10 1607 takes the
             // second value, where the first alone would leave the program unaware.
             ">PerMonitorV2, PerMonitor</dpiAwareness>",
             R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
             R"(publicKeyToken="6595b64144ccf1df")",
             R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
             // The program's own identity, written from the root CMakeLists.txt.
             R"(<assemblyIdentity type="win32" name=")" VESSMAR_ID R"(" version=")" VESSMAR_VERSION
             R"(")",
             "{e2011457-1546-43c5-a5fe-008deee3d3f0}", // Vista
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // 10
         })
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST_P(ShippedProgram, holdsTheVersionRecord) {
    const std::wstring path = widePath(GetParam().path);
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    // Two 16-bit parts in each 32-bit half: major.minor, patch.tweak.
    constexpr DWORD versionMS = (VESSMAR_VERSION_MAJOR << 16) | VESSMAR_VERSION_MINOR;
    constexpr DWORD versionLS = (VESSMAR_VERSION_PATCH << 16) | VESSMAR_VERSION_TWEAK;
    EXPECT_EQ(fixed->dwFileVersionMS, versionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLS);
    EXPECT_EQ(fixed->dwProductVersionMS, versionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLS);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    struct Entry {
        const wchar_t *key;
        std::string value; // ASCII
    };
    for (const Entry &entry :
         {Entry{L"FileDescription", "vessmar"}, Entry{L"FileVersion", VESSMAR_VERSION},
          Entry{L"ProgramID", VESSMAR_ID}, Entry{L"ProductName", "vessmar"},
          Entry{L"ProductVersion", VESSMAR_VERSION}}) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + entry.key;
        wchar_t *value = nullptr;
        ASSERT_TRUE(VerQueryValueW(record.data(), query.c_str(), reinterpret_cast<void **>(&value),
                                   &length))
            << std::string(query.begin(), query.end());
        EXPECT_EQ(std::wstring(value), std::wstring(entry.value.begin(), entry.value.end()));
    }

    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);
}

std::string programName(const testing::TestParamInfo<Program> &info) {
    return info.param.bits == 64 ? "x86_64" : "i686";
}

INSTANTIATE_TEST_SUITE_P(Both, ShippedProgram, testing::ValuesIn(programs), programName);

} // namespace

int main(int argc, char **argv) {
    // The programs are known before GoogleTest expands the parameterised tests.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest", 7) != 0)
            programs.push_back({argv[i], programs.empty() ? 64 : 32});
    if (programs.empty()) {
        std::fprintf(stderr, "usage: resources_test <64-bit vessmar.exe> [<32-bit vessmar.exe>]\n");
        return 2;
    }
    if (programs.size() == 1)
        std::printf("No 32-bit program given: only the 64-bit one is read back.\n");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
