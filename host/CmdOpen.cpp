// dzthost open: loads a project file through the library as a host opens one,
// prints what the load reported, the element tree when asked, and saves it
// again when asked.

#include "host/ElementValues.h"
#include "host/HostArgs.h"
#include "host/HostFixtures.h"
#include "host/HostLabels.h"
#include "host/HostMaterials.h"
#include "host/HostRoomRecords.h"
#include "host/HostDocument.h"

#include "base/host/ProjectModified.h"
#include "model/project/CProjekt.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"
#include "platform/win/MessageBox.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace dzthost {

namespace {

// 1 January 2024, 12:00 UTC: the same day in every time zone, so two saves write the same stamps.
constexpr DWORD kFixedProgramTime = 1704110400;
// Far beyond any project's depth; a deeper tree is cut with a note.
constexpr int kMaxTreeDepth = 200;

std::string text(const CString& value)
{
    return dzt::toUtf8(value.view());
}

// The trade-roots folder enumerates with the filter given; every other element with 0.
void printElement(CProElement* element, int depth, enProType folderFilter)
{
    // One tab per level, then type, tag, number text, name and id, separated by tabs. At depth 2
    // the type therefore stands in the third column.
    std::string line(static_cast<std::size_t>(depth), '\t');
    LPCTSTR tag = element->getNodeName();
    LPCTSTR name = element->getName();
    // Tag and name may be null. They are printed as empty fields so that the number of columns
    // stays the same.
    line += std::to_string(static_cast<int>(element->getType())) + '\t' + text(CString(tag ? tag : u"")) + '\t'
        + text(element->getNumberText()) + '\t' + text(CString(name ? name : u"")) + '\t'
        + std::to_string(element->getId());
    std::printf("%s\n", line.c_str());
    // The element at the limit is still printed. The "..." line takes the place of its children,
    // whether it has some or not, and the recursion stops here.
    if (depth >= kMaxTreeDepth) {
        std::printf("%s...\n", std::string(static_cast<std::size_t>(depth + 1), '\t').c_str());
        return;
    }
    // The position and the steps that follow it must use the same filter, so it is chosen once for
    // this element.
    const enProType filter = element->getType() == PT_STRANGROOT ? folderFilter : PT_PROJEKT;
    // getNextChild moves the position on, and a null position ends the walk. A null child is
    // passed over without ending it.
    POSITION position = element->getFirstChildPosition(filter);
    while (position) {
        if (CProElement* child = element->getNextChild(position, filter))
            printElement(child, depth + 1, folderFilter);
    }
}

} // namespace

// Gives the project its document and top elements, fixes the program time, resets the project and
// then loads the file. On failure it prints the reason to stderr and returns false.
bool openHostProject(const std::string& file)
{
    CProjekt* project = getCurrentProjekt();
    project->getDocument(&HostDocument::instance());
    // The host's top elements, as a host fills them before its first load.
    std::vector<CProElement*>& tops = project->topElements();
    // This is the project's own list, not a copy. Without the clear, a second call would enter the
    // same elements twice.
    tops.clear();
    // The order here is the order in which runOpen prints the trees. Null elements are left out,
    // so printElement can use each entry without a test.
    for (CProElement* top : { static_cast<CProElement*>(project->getProjTreeItem()),
             static_cast<CProElement*>(project->getStrangTreeItem()),
             static_cast<CProElement*>(project->getStammdatenItem()), project->getProjdatenRoot() }) {
        if (top)
            tops.push_back(top);
    }
    setProgramTimestamp(kFixedProgramTime, 0);
    project->resetProjekt();
    const std::u16string path = dzt::sys::fromFsName(file);
    if (!project->loadProjectFile(path.c_str(), false)) {
        std::fprintf(stderr, "dzthost: %s: the project could not be loaded\n", file.c_str());
        return false;
    }
    // The document gets the path only after a successful load.
    HostDocument::instance().SetPathName(path.c_str(), true);
    return true;
}

// Runs in a fixed order, whatever the order of the options: check the arguments, fill the
// settings, load, apply the changes, save, list. Wrong arguments give 2, a failed load, import or
// save gives 1, and a helper's non-zero status is passed on.
int runOpen(const std::vector<std::string>& args)
{
    std::string file, out;
    bool tree = false;
    std::string treeFilter;
    std::vector<int> answers;
    std::string valuesId, importId;
    bool materials = false;
    std::vector<std::string> codes;
    bool general = false;
    std::string componentsId, asciiId, nestedFollow;
    std::vector<std::string> cadFields;
    std::string labelId;
    std::string fixtureTable, fixtureId, kindText;
    bool kindGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that takes a value matches only when another argument follows. In last place
        // it falls through to the "unexpected argument" error. The value itself is not examined
        // for a leading dash.
        const std::string& a = args[i];
        if (a == "--tree") {
            tree = true;
        } else if (a == "--tree-filter" && i + 1 < args.size()) {
            treeFilter = args[++i];
        } else if (a == "--save" && i + 1 < args.size()) {
            out = args[++i];
        } else if (a == "--answer" && i + 1 < args.size()) {
            const std::string& answer = args[++i];
            if (answer != "yes" && answer != "no") {
                std::fprintf(stderr, "dzthost open: --answer takes yes or no, not '%s'\n", answer.c_str());
                return 2;
            }
            answers.push_back(answer == "yes" ? IDYES : IDNO);
        } else if (a == "--materials") {
            materials = true;
        } else if (a == "--import-materials" && i + 1 < args.size()) {
            importId = args[++i];
        } else if (a == "--values" && i + 1 < args.size()) {
            valuesId = args[++i];
        } else if (a == "--code" && i + 1 < args.size()) {
            codes.push_back(args[++i]);
        } else if (a == "--general") {
            general = true;
        } else if (a == "--components" && i + 1 < args.size()) {
            componentsId = args[++i];
        } else if (a == "--nested-follow" && i + 1 < args.size()) {
            nestedFollow = args[++i];
            // Checked here so that the std::stoi further down can only meet "0" or "1". The text
            // is kept because an empty one means the option was not given.
            if (nestedFollow != "0" && nestedFollow != "1") {
                std::fprintf(stderr, "dzthost open: --nested-follow takes 0 or 1, not '%s'\n", nestedFollow.c_str());
                return 2;
            }
        } else if (a == "--ascii" && i + 1 < args.size()) {
            asciiId = args[++i];
        } else if (a == "--cad" && i + 1 < args.size()) {
            cadFields.push_back(args[++i]);
        } else if (a == "--label" && i + 1 < args.size()) {
            labelId = args[++i];
        } else if (a == "--fixture-table" && i + 1 < args.size()) {
            fixtureTable = args[++i];
        } else if (a == "--fixture" && i + 1 < args.size()) {
            fixtureId = args[++i];
        } else if (a == "--kind" && i + 1 < args.size()) {
            kindText = args[++i];
            // A flag of its own, because --kind "" is a valid request with an empty text.
            kindGiven = true;
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            // The first argument without a leading dash is the file. A second one finds the name
            // filled and is refused.
            file = a;
        } else {
            std::fprintf(stderr, "dzthost open: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    long id = 0, groupId = 0, roomId = 0, asciiRoomId = 0, labelElementId = 0, fixtureElementId = 0;
    // Each row pairs an option with the addresses of its text and its number, so one loop checks
    // all six ids and fills the variables.
    for (auto [option, text, number] : { std::tuple { "--values", &valuesId, &id },
             { "--fixture", &fixtureId, &fixtureElementId },
             { "--import-materials", &importId, &groupId }, { "--components", &componentsId, &roomId },
             { "--ascii", &asciiId, &asciiRoomId }, { "--label", &labelId, &labelElementId } }) {
        // The ids are cast to DWORD later, so 4294967295 is the largest accepted. An option that
        // was not given has an empty text and is skipped.
        if (!text->empty() && (!parseLong(*text, *number) || *number < 0 || *number > 0xFFFFFFFFL)) {
            std::fprintf(stderr, "dzthost open: %s takes an element id, not '%s'\n", option, text->c_str());
            return 2;
        }
    }
    long folderFilter = 0;
    // The value becomes an enProType, so it must fit a positive int. Without the option it stays
    // 0, the filter used for all other elements.
    if (!treeFilter.empty() && (!parseLong(treeFilter, folderFilter) || folderFilter < 0 || folderFilter > 0x7FFFFFFFL)) {
        std::fprintf(stderr, "dzthost open: --tree-filter takes an element type, not '%s'\n", treeFilter.c_str());
        return 2;
    }
    // Options that depend on another are refused alone: --code needs --values, --nested-follow
    // needs --components, --tree-filter needs --tree. The last comparison is true when only one of
    // --fixture and --kind was given, and false for both or neither.
    if (file.empty() || (!codes.empty() && valuesId.empty()) || (!nestedFollow.empty() && componentsId.empty())
        || (!treeFilter.empty() && !tree) || fixtureId.empty() == kindGiven) {
        std::fprintf(stderr,
            "usage: dzthost open FILE [--tree [--tree-filter TYPE]] [--save OUT] [--answer yes|no]... [--materials] [--import-materials ID]"
            " [--values ID [--code CODE]...] [--general] [--components ID [--nested-follow 0|1]] [--ascii ID]"
            " [--cad FIELD=VALUE]... [--label ID] [--fixture-table TABLE] [--fixture ID --kind TEXT]\n");
        return 2;
    }
    // The CAD settings are the host's: filled before the load, as a host does.
    for (const std::string& field : cadFields) {
        if (!setCadSettingField(field)) {
            std::fprintf(stderr, "dzthost open: --cad takes FIELD=VALUE with a CAD settings field, not '%s'\n",
                field.c_str());
            return 2;
        }
    }
    // The host owns the standard-fixture table: made at the reset before the load.
    FixtureTableHost fixtures;
    // The table is a local of this function, so it stays alive through the load, the save and the
    // listings.
    if (!fixtureTable.empty() && !fixtures.load(fixtureTable))
        return 1;
    if (!openHostProject(file))
        return 1;
    // The load only tells (OK boxes); the answers are for the questions that follow.
    for (int answer : answers)
        dzt::win::MessageBoxScript::instance().pushAnswer(answer);
    CProjekt* project = getCurrentProjekt();
    // Done before the save so that the imported materials are in the written file. An unknown
    // group ends the command without saving.
    if (!importId.empty() && !importMaterialsIntoGroup(static_cast<DWORD>(groupId))) {
        std::fprintf(stderr, "dzthost open: no material group has the id %ld\n", groupId);
        return 1;
    }
    // Also ahead of the save: the new kind is written with the project, and a failure here leaves
    // the output file unwritten.
    if (kindGiven) {
        if (const int rc = setFixtureKind(static_cast<DWORD>(fixtureElementId), kindText, stdout); rc != 0)
            return rc;
    }
    // Saved before the listing: asking an element for its name may settle fields it writes.
    bool saved = true;
    if (!out.empty()) {
        const std::u16string target = dzt::sys::fromFsName(out);
        saved = project->saveProjectFile(target.c_str());
        // A failed save does not stop the command. The listings are still printed, and the status
        // becomes 1 at the end.
        if (!saved)
            std::fprintf(stderr, "dzthost open: %s: the project was not saved\n", out.c_str());
    }
    if (tree) {
        const auto filter = static_cast<enProType>(folderFilter);
        printElement(project, 0, filter);
        // Walks a copy of the list, so a change to the project's own list while the elements are
        // printed cannot break the loop. The project is at depth 0 and these are at depth 1.
        for (CProElement* top : std::vector<CProElement*>(project->topElements()))
            printElement(top, 1, filter);
    }
    if (materials)
        std::fputs(materialCatalogueText().c_str(), stdout);
    if (!valuesId.empty()) {
        // The first listing that fails ends the command with its own status, and those after it
        // are not printed.
        if (const int rc = printValuesOfElementId(static_cast<DWORD>(id), codes, stdout); rc != 0)
            return rc;
    }
    if (general)
        printGeneralData(stdout);
    // The text is tested and not the number, because 0 is accepted as an id.
    if (!componentsId.empty()) {
        // Without --nested-follow the value is 1.
        const int follow = nestedFollow.empty() ? 1 : std::stoi(nestedFollow);
        if (const int rc = printRoomComponents(static_cast<DWORD>(roomId), follow, stdout); rc != 0)
            return rc;
    }
    if (!asciiId.empty()) {
        if (const int rc = printAsciiRecord(static_cast<DWORD>(asciiRoomId), stdout); rc != 0)
            return rc;
    }
    if (!labelId.empty()) {
        if (const int rc = printElementLabel(static_cast<DWORD>(labelElementId), stdout); rc != 0)
            return rc;
    }
    // Reached only when the listings succeeded; a listing's own status has gone out before this
    // one.
    if (!saved)
        return 1;
    return 0;
}

} // namespace dzthost
