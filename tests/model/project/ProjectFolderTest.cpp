// Project folders: the nearest "*.pri" above a document, the current project
// of the registry (missing, empty, with and without its separator), long
// paths, the information file's "|" separator and the addresses a load takes
// from it.

#include "model/project/ProjectFolder.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/RegistryTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using dzt::test::writeFileBytes;

// Tests how a document finds its project folder and what is read there. One group sets the
// registry value and compares the folder and the message box it leads to; another builds real
// folders in a temporary directory and lets the search climb from a document to the nearest
// information file, with the registry as the fallback. The last test reads such a file directly
// and then through a project load. Messages are read from the scripted message box, whose calls
// pile up until the state is reset.
std::string utf8(const CString& text)
{
    return dzt::toUtf8(text.view());
}

std::string folderOf(const std::filesystem::path& path)
{
    // The search returns its folder with a closing "/", which path.string() does not have.
    return path.string() + "/";
}

std::vector<std::string> messages()
{
    std::vector<std::string> texts;
    for (const auto& call : dzt::win::MessageBoxScript::instance().calls())
        texts.push_back(dzt::toUtf8(call.text));
    return texts;
}

void setCurrentProject(const char16_t* folder)
{
    dzt::test::setRegistryText(HKEY_CURRENT_USER, u"Software\\Dorvan GmbH\\ENV", u"AKT_PROJECT", folder);
}

TEST(ProjectFolderTest, CurrentProjectFromTheRegistry)
{
    // The folder and the message are independent results: a missing and an empty value both give
    // an empty folder and differ only in the text shown.
    struct Case {
        const char* what;
        const char16_t* value; // null: missing
        const char* folder;
        const char* message; // empty: none
    };
    const Case cases[] = {
        { "missing", nullptr, "", "fehlt! " },
        { "empty", u"", "", "ist leer! " },
        { "without separator", u"C:\\Projekte", "C:\\Projekte\\", "" },
        { "with separator", u"C:\\Projekte\\", "C:\\Projekte\\", "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row needs a fresh start: the message of the row before would break the check for an
        // empty list below, and its registry value would still be there.
        dzt::test::resetProcessState();
        if (row.value)
            setCurrentProject(row.value);
        // With true the same folder comes back silently. The silent call goes first, so that the
        // one message counted afterwards must come from the call with false.
        EXPECT_EQ(utf8(getCurrentProjectFolder(true)), row.folder);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(utf8(getCurrentProjectFolder(false)), row.folder);
        const std::vector<std::string> shown = messages();
        if (*row.message) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find("Software\\Dorvan GmbH\\ENV -> AKT_PROJECT"), std::string::npos) << shown[0];
            EXPECT_NE(shown[0].find(row.message), std::string::npos) << shown[0];
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST(ProjectFolderTest, NearestFolderWithAnInformationFile)
{
    dzt::test::TempDir dir;
    std::filesystem::create_directories(dir / "P" / "Sub");
    writeFileBytes(dir / "P" / "Projekt.pri", "");
    const std::u16string document = dzt::sys::fromFsPath(dir / "P" / "Sub" / "Doc.x");
    EXPECT_EQ(utf8(findDocumentProjectFolder(document.c_str(), false)), folderOf(dir / "P"));
    // The nearer file now wins over the one in "P", and its upper-case extension shows that the
    // pattern ignores case.
    writeFileBytes(dir / "P" / "Sub" / "Unter.PRI", "");
    EXPECT_EQ(utf8(findDocumentProjectFolder(document.c_str(), false)), folderOf(dir / "P" / "Sub"));
    // A bare file name has no folder to climb from. The result is empty, and neither the registry
    // nor a message comes into play.
    EXPECT_EQ(utf8(findDocumentProjectFolder(u"Doc.x", false)), "");
    EXPECT_TRUE(messages().empty());

    // Far beyond 519 characters.
    std::filesystem::path deep = dir / "P";
    // Adds levels until the path has at least 700 characters. None of them holds an information
    // file, so the search has to climb all the way back to "P".
    while (deep.string().size() < 700)
        deep /= "Unterordner";
    std::filesystem::create_directories(deep);
    const std::u16string longDocument = dzt::sys::fromFsPath(deep / "Doc.x");
    EXPECT_EQ(utf8(findDocumentProjectFolder(longDocument.c_str(), true)), folderOf(dir / "P"));
}

TEST(ProjectFolderTest, NoProjectFolderGivesTheCurrentProject)
{
    dzt::test::TempDir dir;
    // The search climbs past the temporary folder, so an information file in one of the folders
    // above would be found before the fallback is reached. The test is skipped then, as its result
    // would depend on the machine.
    for (std::filesystem::path up = dir.path().parent_path(); up.has_relative_path(); up = up.parent_path()) {
        for (const auto& entry :
            std::filesystem::directory_iterator(up, std::filesystem::directory_options::skip_permission_denied)) {
            if (entry.path().extension() == ".pri")
                GTEST_SKIP() << "a project folder above the temporary folder: " << entry.path();
        }
    }
    setCurrentProject(u"/projekte/aktuell");
    const std::u16string document = dzt::sys::fromFsPath(dir / "Doc.x");
    // The missing separator is added as a backslash even though the rest of the path uses "/".
    EXPECT_EQ(utf8(findDocumentProjectFolder(document.c_str(), false)), "/projekte/aktuell\\");
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Das Projekt zum aktuellen Dokument wurde nicht gefunden.", 0), 0u);
    // An empty document name leads to the current project too, unlike the bare file name in the
    // test before, which gives an empty folder.
    EXPECT_EQ(utf8(findDocumentProjectFolder(u"", true)), "/projekte/aktuell\\");
}

TEST(ProjectFolderTest, InformationFileAndTheAddressesALoadTakes)
{
    dzt::test::TempDir dir;
    writeFileBytes(dir / "Projekt.pri",
        "[PRI]\r\nOrt|Hamburg|Mitte|\r\n[PROJEKTDATEN]\r\nPR|Haus&nNord\r\nPLZ|20095\r\nORT|Hamburg\r\n"
        "[ENDE_PROJEKTDATEN]\r\n[PLANERADRESSE]\r\nNAME|Planer\r\nEMAIL|p@q.de\r\n[ENDE_PLANERADRESSE]\r\n"
        "[ENDE_PRI]\r\n");
    writeFileBytes(dir / "Haus.pro", "\xEF\xBB\xBF[ZTPROJEKT8]\r\nVERSION:11:\r\n[ENDE_ZTPROJEKT8]\r\n");
    const std::u16string document = dzt::sys::fromFsPath(dir / "Haus.pro");
    std::unique_ptr<CProNodeBase> info(readProjectInfoFile(document.c_str()));
    ASSERT_TRUE(info);
    const CProAttBase* place = info->findAttribute(u"Ort");
    ASSERT_TRUE(place);
    // Only the first "|" parts the name from the value: "Ort|Hamburg|Mitte|" gives the name "Ort"
    // and keeps the later separators, the closing one included.
    EXPECT_EQ(dzt::toUtf8(place->getValue().view()), "Hamburg|Mitte|");

    CProjekt* project = getCurrentProjekt();
    // Starts from an empty project, so the addresses checked below can come only from the load.
    project->resetProjekt();
    ASSERT_TRUE(project->loadProjectFile(document.c_str(), false));
    EXPECT_EQ(project->addressesFromProjectFile, 1);
    // "&n" in the file stands for a line break, so "Haus&nNord" arrives as two lines.
    EXPECT_EQ(utf8(project->addresses[CProjekt::kProjectAddress].fields[0]), "Haus\r\nNord");
    EXPECT_EQ(utf8(project->addresses[CProjekt::kProjectAddress].fields[2]), "20095");
    EXPECT_EQ(utf8(project->addresses[CProjekt::kPlannerAddress].fields[7]), "p@q.de");
}

} // namespace
