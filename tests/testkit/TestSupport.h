#pragma once
// Shared helpers of the test executables.

#include <filesystem>
#include <string>
#include <vector>

namespace dzt::test {

// A fresh folder below the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

// Files that are no regular files, for readers that must refuse them at once:
// a FIFO without a writer and a socket made in the folder, the folder itself,
// devices that never end, and a link to one.
struct SpecialFile {
    const char* what;
    std::filesystem::path path;
};
std::vector<SpecialFile> makeSpecialFiles(const TempDir& dir);

// The folder of this test executable's fixtures (tests/<folder>/data).
inline std::filesystem::path dataDir()
{
#ifdef DZT_TEST_DATA_DIR
    return DZT_TEST_DATA_DIR;
#else
    return ".";
#endif
}

// The sample project the README's first command opens.
inline std::string sampleProjectPath()
{
    return (dataDir() / ".." / ".." / ".." / "samples" / "sample.pro").string();
}

// Resets every process-wide store of the platform and the library through the
// stores' registrations, so tests run in any order.
void resetProcessState();

} // namespace dzt::test

namespace dzt {
class ICodecStringTable;
class ICodecMaterialLibrary;
class ICodecNumberEvaluator;
} // namespace dzt

namespace dzt::test {

// The value codec's services through the services record until the next test
// (null takes the slot back): a stand-in project with the table, a material
// library, a number evaluator.
void useCodecStringTable(dzt::ICodecStringTable* table);
void useCodecMaterialLibrary(dzt::ICodecMaterialLibrary* library);
void useCodecNumberEvaluator(dzt::ICodecNumberEvaluator* evaluator);

} // namespace dzt::test
