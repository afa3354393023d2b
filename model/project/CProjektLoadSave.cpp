// The project's load and save: the root attributes and child nodes of a
// project file, the older layouts and address forms, the after-load,
// recalculation and check passes, the node writer and the file save with its
// exchange file.

#include "model/project/CProjekt.h"

#include "base/host/CHostState.h"
#include "base/host/OutputPane.h"
#include "base/host/ProjectModified.h"
#include "base/locale/ProgramFolders.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "base/services/BuildingServices.h"
#include "base/services/CadServices.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "base/units/CEinheiten.h"
#include "model/convert/OldProjectConverter.h"
#include "model/element/CProElex.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/project/CCadSettings.h"
#include "model/project/CZtExtensionModule.h"
#include "model/project/CZtModuleItem.h"
#include "model/project/IProjectDocument.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/ProjectFolder.h"
#include "model/project/ProjectStringTable.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Cursors.h"
#include "platform/win/MessageBox.h"

#include <clocale>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Address fields in the project's record.
enum AddressField { kName, kCountry, kPostalCode, kTown, kStreet, kPhone, kFax, kEmail, kNinth };
// The order of the newer attribute form: name, street, country code, postal code, town,
// telephone, fax, e-mail, ninth text.
constexpr AddressField kFileFieldOrder[CProjektAddress::kFields]
    = { kName, kStreet, kCountry, kPostalCode, kTown, kPhone, kFax, kEmail, kNinth };

// The three address tables below run in step: index i names the same address in the newer
// attribute form, the older attribute form and the node form, and it is also the index into
// addresses. An entry added or moved in one table must move in the others too.
constexpr const char16_t* kNewAddressNames[CProjekt::kAddressCount]
    = { u"Proj_Projekt", u"Proj_Firma", u"Proj_Bauherr", u"Proj_Architekt", u"Proj_Planer" };
constexpr const char16_t* kOldAddressNames[CProjekt::kAddressCount]
    = { u"Pr_Projekt", u"Pr_Firma", u"Pr_Bauherr", u"Pr_Architekt", u"Pr_Planer" };
constexpr const char16_t* kAddressNodes[CProjekt::kAddressCount]
    = { u"PROJEKTADRESSE", u"FIRMENADRESSE", u"BAUHERRADRESSE", u"ARCHITEKTENADRESSE", u"PLANERADRESSE" };

// The heating output a module's extension answers for the exchange file.
constexpr DWORD kHeatingOutputCode = 0x7A7A7A8E;

bool nameIs(std::u16string_view name, std::u16string_view expected)
{
    return dzt::equalNoCase(name, expected);
}

// Returns the index into addresses for an address node, or -1 for any other node, which is how
// setProNode decides whether it was handed a single address or a whole project. The comparison is
// with case, unlike the attribute names, which go through nameIs.
int addressNodeIndex(std::u16string_view name)
{
    for (int i = 0; i < CProjekt::kAddressCount; ++i) {
        if (name == kAddressNodes[i])
            return i;
    }
    return -1;
}

// The first child with the name (compared with case), or null.
CProNodeBase* firstChildNamed(CProNodeBase& node, std::u16string_view name)
{
    for (CProNodeBase* child : node.children()) {
        if (child->getName().view() == name)
            return child;
    }
    return nullptr;
}

CProAttBase* firstAttributeNamed(CProNodeBase& node, std::u16string_view name)
{
    for (CProAttBase* attribute : node.attributes()) {
        if (attribute->getName().view() == name)
            return attribute;
    }
    return nullptr;
}

// Makes the node the first child of the parent.
void insertFirstChild(CProNodeBase& parent, CProNodeBase* node)
{
    // The children are detached one by one and held in order, then appended behind the new node,
    // so their order among themselves stays as it was. The node must not already hang below the
    // parent, or it would be collected with the rest and added twice.
    std::vector<CProNodeBase*> rest;
    while (CProNodeBase* child = parent.getFirstChild()) {
        parent.removeChild(child, true);
        rest.push_back(child);
    }
    parent.addChild(node);
    for (CProNodeBase* child : rest)
        parent.addChild(child);
}

// Sets the numeric locale of the C library to "C" for the scope and restores it after.
class NumericLocaleC {
public:
    NumericLocaleC()
    {
        // The name is copied into a string because the pointer setlocale returns may be
        // overwritten by the next setlocale call, which follows at once.
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
            m_previous = current;
        // The setting holds for the whole process, not just this thread. With "C" the decimal
        // separator is a point, so numbers in the file do not depend on the user's language.
        std::setlocale(LC_NUMERIC, "C");
    }
    ~NumericLocaleC()
    {
        if (!m_previous.empty())
            std::setlocale(LC_NUMERIC, m_previous.c_str());
    }
    NumericLocaleC(const NumericLocaleC&) = delete;
    NumericLocaleC& operator=(const NumericLocaleC&) = delete;

private:
    std::string m_previous;
};

// Raises the host's undo suppress count for the scope. It is a counter and not a switch, so scopes
// may nest and suppression ends when the outermost one is left. setProNode tests the same count.
class UndoSuppressed {
public:
    UndoSuppressed() { ++getHostState()->undoSuppressCount; }
    ~UndoSuppressed() { --getHostState()->undoSuppressCount; }
    UndoSuppressed(const UndoSuppressed&) = delete;
    UndoSuppressed& operator=(const UndoSuppressed&) = delete;
};

CString translated(LPCTSTR key)
{
    return CString(translateTextW(key));
}

// (year - 1990) * 372 + month * 31 + day of the program time stamp's local date; the time
// stamp counts seconds since 1970 as the C library's time does.
int programDayStamp()
{
    // The weights keep stamps in date order across a year's end: 31 December 2023 gives 33 * 372 +
    // 12 * 31 + 31 = 12679 and 1 January 2024 gives 34 * 372 + 31 + 1 = 12680. If the local date
    // cannot be formed, the result is 0.
    ULONGLONG stamp = 0;
    getProgramTimestamp(&stamp);
    const std::time_t time = static_cast<std::time_t>(stamp);
    std::tm local {};
    if (!localtime_r(&time, &local))
        return 0;
    return (local.tm_year + 1900 - 1990) * 372 + (local.tm_mon + 1) * 31 + local.tm_mday;
}

// The host executable's file name without its folder and extension.
CString hostProgramName()
{
    char16_t buffer[1024] = {};
    const DWORD length = GetModuleFileName(nullptr, buffer, 1024);
    // A length equal to the buffer size means the path was cut off, so no name is returned rather
    // than a wrong one.
    if (length == 0 || length >= 1024)
        return CString();
    std::u16string_view path(buffer, length);
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    // The host's file names end in a four-character extension on the original platform;
    // a name without one stays whole.
    if (file.size() > 4 && file[file.size() - 4] == u'.')
        file.remove_suffix(4);
    return CString(file);
}

// Only A to Z are folded; umlauts and other letters stay as they are. Two paths that differ in the
// case of such a letter therefore still compare as different.
std::u16string lowerCased(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lower;
}

std::u16string slashed(std::u16string_view path)
{
    std::u16string out(path);
    for (char16_t& c : out) {
        if (c == u'\\')
            c = u'/';
    }
    return out;
}

// Tells a backup by ".a$" or ".c$" in the path, for example "haus.a$1", where the text is found at
// position 4. A match at position 0 does not count. The path must already be lower case, since the
// search is exact.
bool isBackupPath(std::u16string_view lowerPath)
{
    const std::size_t a = lowerPath.find(u".a$");
    const std::size_t c = lowerPath.find(u".c$");
    return (a != std::u16string_view::npos && a >= 1) || (c != std::u16string_view::npos && c >= 1);
}

// The title of a path: the file name without its extension.
CString fileTitle(std::u16string_view path)
{
    // The folder is cut off before the dot is looked for, so a dot in a folder name does no harm.
    // Only the last extension goes: "/p.x/haus.v2.pri" gives "haus.v2".
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find_last_of(u'.');
    if (dot != std::u16string_view::npos)
        file = file.substr(0, dot);
    return CString(file);
}

bool folderHoldsPri(const std::filesystem::path& folder)
{
    // The error code overloads keep a missing or unreadable folder from throwing; such a folder
    // simply counts as holding no project file. The extension is lower-cased first, so ".PRI"
    // matches as well, and a folder named that way is not counted.
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& entry = it->path();
        std::u16string extension = lowerCased(dzt::sys::fromFsPath(entry.extension()));
        if (extension == u".pri" && !it->is_directory(error))
            return true;
    }
    return false;
}

} // namespace

// --- attributes of the root ---

bool CProjekt::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // A missing name is refused, while a missing value is read as empty text, so the readers below
    // never get a null pointer.
    if (!name)
        return false;
    if (!value)
        value = u"";
    const std::u16string_view attribute(name);
    if (nameIs(attribute, u"VERSION")) {
        // The readers take the fields strictly in sequence, so this order must match
        // writeVersionAttribut: data version, an unused text, unit system, creation day and
        // program, save day and program. The unused text has to be read to reach the fields behind
        // it.
        dzt::AttValueReader reader(value);
        reader.getInt(m_dataVersion, true);
        CString ignored;
        reader.getText(ignored, true);
        int unitSystem = 0;
        reader.getInt(unitSystem, true);
        // The file's unit system and the CAD setting run in opposite senses: 0 in the file sets
        // metric to 1, and any other number sets it to 0.
        m_cadSettings->metric = unitSystem == 0 ? 1 : 0;
        reader.getInt(creationDayStamp, true);
        reader.getText(creatingProgram, true);
        reader.getInt(saveDayStamp, true);
        reader.getText(savingProgram, true);
        return true;
    }
    if (nameIs(attribute, u"ProGD")) {
        dzt::AttValueReader reader(value);
        reader.getText(projectNumber, true);
        reader.getText(projectKey, true);
        reader.getText(projectDate, true);
        return true;
    }
    // Each address has two possible attribute names, and the name decides the layout. The newer
    // one holds nine fields in kFileFieldOrder. The older one holds five texts, with postal code
    // and town together in the third, and has no country, e-mail or ninth text, so those fields
    // keep what they had.
    for (int i = 0; i < kAddressCount; ++i) {
        if (nameIs(attribute, kNewAddressNames[i])) {
            dzt::AttValueReader reader(value);
            for (AddressField field : kFileFieldOrder)
                reader.getText(addresses[i].fields[field], true);
            return true;
        }
        if (nameIs(attribute, kOldAddressNames[i])) {
            dzt::AttValueReader reader(value);
            CProjektAddress& address = addresses[i];
            reader.getText(address.fields[kName], true);
            reader.getText(address.fields[kStreet], true);
            CString combined;
            reader.getText(combined, true);
            reader.getText(address.fields[kPhone], true);
            reader.getText(address.fields[kFax], true);
            // The older form is split at the last blank: "80331 München" has it at position 5,
            // which gives "80331" and, after trimming the blank left at the front, "München". A
            // blank at position 0 is no split, as nothing would stand before it.
            const int blank = combined.ReverseFind(u' ');
            if (blank >= 1) {
                CString postal = combined.Left(blank);
                postal.TrimRight(u" ");
                CString town = combined.Mid(blank);
                town.TrimLeft(u" ");
                address.fields[kPostalCode] = postal;
                address.fields[kTown] = town;
            }
            return true;
        }
    }
    if (nameIs(attribute, u"nxtPin")) {
        // The registry's current next id is the starting value, and what comes out of the reader
        // replaces it in the registry. Elements created after this point are numbered from there.
        int next = static_cast<int>(dzt::model::ElementIdRegistry::instance().getNextId());
        dzt::AttValueReader(value).getInt(next, true);
        dzt::model::ElementIdRegistry::instance().setNextId(static_cast<DWORD>(next));
        return true;
    }
    if (nameIs(attribute, u"Bemerkung")) {
        dzt::AttValueReader(value).getText(projectRemark, true);
        return true;
    }
    // saveProjectFile adds this attribute to backups to record where they came from. The project
    // has no use for it on reading, so it is accepted and dropped here instead of reaching the
    // element base.
    if (nameIs(attribute, u"QPath"))
        return true;
    if (nameIs(attribute, u"QuellDrawingID")) {
        dzt::AttValueReader(value).getText(sourceDrawingId, true);
        return true;
    }
    // The general data and the other extensions of the project read theirs.
    return CProElement::setProNodeAttribut(name, value, loading);
}

// --- the node reader ---

bool CProjekt::setProNode(CProNodeBase* node, bool loading)
{
    // Takes over the node. An address node is read and deleted at once; in any other node the
    // parts that have a reader are detached and handed on, and the remainder goes to
    // CProElement::setProNode at the end. Callers must not use the node afterwards.
    if (!node)
        return true;
    // loadProjectFile holds the undo suppress count above 0 for the whole load, so this reset
    // happens just for nodes that arrive outside such a scope.
    if (getHostState()->undoSuppressCount == 0)
        generalDataDialogShown = 0;
    getBaustoffTreeItem();
    getVarsTreeItem();
    getBauteilTreeItem();

    // loadFromProNode sends the addresses of the project info file through here one at a time.
    // Fields without an attribute in the node keep their earlier value, so a partial address node
    // does not wipe the rest.
    const int addressIndex = addressNodeIndex(node->getName().view());
    if (addressIndex >= 0) {
        CProjektAddress& address = addresses[addressIndex];
        const std::u16string_view nameAttribute = addressIndex == kProjectAddress ? u"PR" : u"NAME";
        auto readWhole = [node](std::u16string_view name, CString& target) {
            if (CProAttBase* attribute = node->findAttribute(name))
                target = CString(attribute->getValue().view());
        };
        readWhole(u"LKZ", address.fields[kCountry]);
        readWhole(u"PLZ", address.fields[kPostalCode]);
        readWhole(u"ORT", address.fields[kTown]);
        for (CProAttBase* attribute : node->attributes()) {
            const std::u16string_view name = attribute->getName().view();
            const CString text(attribute->getValue().view());
            if (name == nameAttribute) {
                CString value = text;
                // The first "&n" in a name stands for a line break: in "Müller&nBau" it is found
                // at 6, so the text becomes "Müller", CR LF, then "Bau" from position 8.
                const int at = value.Find(u"&n");
                if (at >= 0)
                    value = value.Left(at) + u"\r\n" + value.Mid(at + 2);
                address.fields[kName] = value;
            } else if (name == u"STR") {
                address.fields[kStreet] = text;
            } else if (name == u"TEL") {
                address.fields[kPhone] = text;
            } else if (name == u"FAX") {
                address.fields[kFax] = text;
            } else if (name == u"EMAIL") {
                address.fields[kEmail] = text;
            }
        }
        delete node;
        return true;
    }

    // The loop must stop once an attribute is removed, because the list it walks has changed.
    // Whatever else the node carries stays on it and goes to the element base with the remainder.
    for (CProAttBase* attribute : node->attributes()) {
        const std::u16string_view name = attribute->getName().view();
        if (name == u"nxtPin" || name == u"QuellDrawingID") {
            setProNodeAttribut(attribute->getName().c_str(), attribute->getValue().c_str(), loading);
            node->removeAttribute(attribute);
            break;
        }
    }

    // Master data: the folders below the variables root read their nodes.
    if (CProElement* variablesRoot = getVarsTreeItem()) {
        // Ties a node's tag to the class of the folder that reads it. captioned marks the folder
        // that gets a translated caption when it is created here; the others keep the name they
        // were built with until the file's own is read.
        struct MasterFolder {
            const char16_t* tag;
            const char* className;
            bool captioned;
        };
        constexpr MasterFolder kFolders[] = {
            { u"Variablen", "CVarsTreeFolder", true },
            { u"StdFlaechen", "CVarsStdFlaechen", false },
            { u"VarsRaumliste", "CVarsRaumliste", false },
        };
        for (const MasterFolder& folder : kFolders) {
            CProNodeBase* child = firstChildNamed(*node, folder.tag);
            if (!child)
                continue;
            CRuntimeClass* folderClass = dzt::model::moduleRuntimeClass(folder.className);
            // An existing folder of the class is reused, so reading a second node does not produce
            // a second folder. A new one is made only when there is none.
            CProElement* target = variablesRoot->getChildOfClass(folderClass);
            if (!target) {
                CObject* object = folderClass->CreateObject();
                auto* made = dynamic_cast<CProElement*>(object);
                if (!made) {
                    // No class yet: the node stays in place and is kept below.
                    delete object;
                    continue;
                }
                if (folder.captioned)
                    made->setName(translateTextW(u"Variablen (Höhen, Temperaturen...)"));
                // The folder keeps the file's number, name and id, as a child read by the base does.
                made->setParentField(variablesRoot);
                if (CProAttBase* proEl = child->findAttribute(u"ProEl")) {
                    // The call names CProElement explicitly, so the base's reader runs even if the
                    // folder class overrides it. The attribute is then removed, so the folder's
                    // own setProNode below does not meet it a second time.
                    made->CProElement::setProNodeAttribut(proEl->getName().c_str(), proEl->getValue().c_str(), true);
                    child->removeAttribute(proEl);
                }
                // addChild answers with the element that ended up in the tree. Anything other than
                // the new folder means it was not taken in, so it is still owned here and must be
                // deleted; the file's node then stays in place.
                if (variablesRoot->addChild(made, kInsert, -1) != made) {
                    delete made;
                    continue;
                }
                target = made;
            }
            // Detached first, since from here the target owns the node. Left in place it would be
            // read again with the remainder.
            node->removeChild(child, true);
            target->setProNode(child, true);
        }
    }

    CProNodeBase* child = node->getFirstChild();
    while (child) {
        // The next sibling is fetched before the child is dispatched, because most branches detach
        // or delete the child and its link would be gone.
        CProNodeBase* next = child->getNextSibling();
        const std::u16string_view name = child->getName().view();
        if (name == u"STRMAP") {
            node->removeChild(child, true);
            // A text's index is its position, so the table is emptied and the entries are appended
            // in file order; the attribute names are not looked at. m_fileStrings keeps a second
            // copy, because the table itself is cleared after a load and getProNode needs the same
            // indices again.
            stringTableClear();
            m_fileStrings.clear();
            while (CProAttBase* entry = child->getFirstAttribute()) {
                CString text;
                dzt::AttValueReader(entry->getValue().c_str()).getText(text, true);
                dzt::model::ProjectStringTable::instance().append(text.view());
                m_fileStrings.push_back(text);
                child->removeAttribute(entry);
            }
            delete child;
        } else if (name == u"GEBAEUDE") {
            // The first building is reused, and one is created only when the project has none. A
            // second GEBAEUDE node would therefore be read into the same building.
            CProElement* building = m_buildings.empty() ? nullptr : m_buildings.front();
            if (!building) {
                building = dzt::buildingServices().createBuilding();
                if (building) {
                    building->setParentField(&m_projTreeItem);
                    m_buildings.push_back(building);
                }
            }
            if (building) {
                node->removeChild(child, true);
                building->setProNode(child, loading);
            }
            // Without a building class the node is kept by the element base below.
        } else if (name == u"DwgHdlMap") {
            node->removeChild(child, true);
            // When the service does not take the node, it is already detached and would have no
            // owner, so it is put with the kept nodes instead of being lost.
            if (!dzt::cadServices().readHandleMapNode(child, loading))
                m_keptNodes.push_back(child);
        } else {
            bool taken = false;
            // Module roots are asked before the extensions, and the first one whose tag matches
            // gets the node, so a tag shared by both goes to the module root. A node nobody claims
            // is left in place for the element base.
            for (CZtModuleItem* item : m_moduleItems) {
                CProElement* root = item ? item->rootElement : nullptr;
                LPCTSTR tag = root ? root->getNodeName() : nullptr;
                if (tag && name == tag) {
                    node->removeChild(child, true);
                    root->setProNode(child, true);
                    taken = true;
                    break;
                }
            }
            if (!taken) {
                for (const auto& extension : m_extensions) {
                    auto* elex = dynamic_cast<CProElex*>(extension.get());
                    if (elex && elex->getTag().view() == name) {
                        node->removeChild(child, true);
                        elex->setProNode(child, loading);
                        break;
                    }
                }
            }
        }
        child = next;
    }

    // A module root's node that an earlier reader left in place.
    for (bool again = true; again;) {
        // Each hit removes one node and starts the scan afresh, since the removal changes the list
        // being walked. The loop ends with the first scan that finds no match.
        again = false;
        for (CProNodeBase* rest : node->children()) {
            for (CZtModuleItem* item : m_moduleItems) {
                CProElement* root = item ? item->rootElement : nullptr;
                LPCTSTR tag = root ? root->getNodeName() : nullptr;
                if (tag && rest->getName().view() == tag) {
                    node->removeChild(rest, true);
                    root->setProNode(rest, true);
                    again = true;
                    break;
                }
            }
            if (again)
                break;
        }
    }

    // What is left by now, attributes and unclaimed children, goes to the base, which also takes
    // over the node itself.
    return CProElement::setProNode(node, loading);
}

// --- merging a project node ---

bool CProjekt::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    // All children are detached up front, so each can be merged, kept or dropped. Only
    // AllgProdaten is put back; the node, with its own attributes, then runs through setProNode at
    // the end as an ordinary read.
    std::vector<CProNodeBase*> children;
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        children.push_back(child);
    }
    for (CProNodeBase* child : children) {
        const std::u16string_view name = child->getName().view();
        if (name == u"AllgProdaten") {
            node->addChild(child);
        } else if (name == u"GEBAEUDE") {
            CProElement* building = m_buildings.empty() ? nullptr : m_buildings.front();
            if (!building) {
                building = dzt::buildingServices().createBuilding();
                if (building) {
                    building->setParentField(&m_projTreeItem);
                    m_buildings.push_back(building);
                }
            }
            // Without a building there is nothing to merge into, so the node is stored with the
            // kept nodes and the counting below is skipped.
            if (!building) {
                m_keptNodes.push_back(child);
                continue;
            }
            building->mergeProNode(child, argument);
            // The counts are taken after the merge, so they include both the parts that were there
            // and those just added.
            int sections = 0;
            int apartments = 0;
            for (const auto& part : building->children()) {
                sections += part->getType() == PT_BAUABSCHNITT ? 1 : 0;
                apartments += part->getType() == PT_WOHNUNG ? 1 : 0;
            }
            // From two building sections on, bit 2 is set, the sections are made visible, and the
            // tree items of the floors directly below them are removed. Each floor's item pointer
            // is cleared right after the deletion, so it never refers to an item that is gone.
            if (sections >= 2) {
                sectionFlags |= 2;
                for (const auto& part : building->children()) {
                    if (part->getType() != PT_BAUABSCHNITT)
                        continue;
                    part->setFlag(kHidden, false);
                    for (const auto& floor : part->children()) {
                        if (floor->getType() == PT_GESCHOSS && floor->getTreeItem()) {
                            dzt::treeUiServices().deleteTreeItem(floor->getTreeItem());
                            floor->setTreeItem(nullptr);
                        }
                    }
                }
            }
            if (apartments >= 2)
                apartmentFlag = 1;
        } else if (name == u"BAUTEILTAB" || name == u"BAUSTOFFTAB2") {
            // Both tables merge into their own tree root in the same way. If that root does not
            // exist, the node is kept rather than dropped.
            CProElement* root = name == u"BAUTEILTAB" ? getBauteilTreeItem() : getBaustoffTreeItem();
            if (root)
                root->mergeProNode(child, argument);
            else
                m_keptNodes.push_back(child);
        } else {
            delete child;
        }
    }
    return setProNode(node, false);
}

// --- the passes after a load ---

void CProjekt::afterLoad()
{
    sortChildrenByNumber();
    if (CProElement* variablesRoot = getVarsTreeItem())
        variablesRoot->afterLoad();
    // A file may have brought no building. One is made here, if the service can supply it, so the
    // passes that follow find a project with a building.
    if (m_buildings.empty()) {
        if (CProElement* building = dzt::buildingServices().createBuilding()) {
            building->setParentField(&m_projTreeItem);
            m_buildings.push_back(building);
        }
    }
    if (!m_buildings.empty()) {
        CProElement* building = m_buildings.front();
        building->afterLoad();
        int sections = 0;
        for (const auto& part : building->children())
            sections += part->getType() == PT_BAUABSCHNITT ? 1 : 0;
        // The same threshold as in mergeProNode: two sections set the bit, one leaves the flags
        // alone. The bit is only ever added here, not taken away.
        if (sections > 1)
            sectionFlags |= 2;
    }
    m_stammdatenItem.afterLoad();
    // The loop runs over a copy of the list, so a module that registers or removes modules during
    // its call does not disturb the iteration.
    for (CZtExtensionModule* module : std::vector<CZtExtensionModule*>(m_extensionModules))
        module->onProjectLoaded();
    for (const auto& extension : m_extensions)
        extension->afterLoad();
}

void CProjekt::recalcProjekt()
{
    dzt::win::WaitCursor wait;
    clearElementUsers();
    // This has to come before checkProjekt, which passes over every top element whose isModified()
    // is false. The list is copied, as in the other passes, in case a call changes it.
    for (CProElement* top : std::vector<CProElement*>(m_topElements)) {
        if (top)
            top->setModifiedDown(0);
    }
    takeFormulaErrorCount();
    // The output pane is held in batch mode across the check and the modules' calculation, and
    // released after both. The modules calculate last, so they work on checked elements.
    setOutputPaneBatch(1);
    checkProjekt();
    for (CZtExtensionModule* module : std::vector<CZtExtensionModule*>(m_extensionModules))
        module->calculate();
    setOutputPaneBatch(0);
}

void CProjekt::checkProjekt()
{
    takeFormulaErrorCount();
    // Keeps bit 1, which mergeProNode sets for two or more apartments, and clears the rest: 3
    // becomes 1 and 2 becomes 0.
    apartmentFlag &= 1;
    m_problemCount = 0;
    // A pass runs levels 0 to 3, and all top elements finish one level before any starts the next.
    // If something sets m_anotherCheckPass meanwhile, the whole pass is repeated. The limit of
    // ten, at most 40 checkElement calls for each top element, stops elements that keep asking for
    // another round.
    for (int pass = 0; pass < 10; ++pass) {
        m_anotherCheckPass = 0;
        for (int level = 0; level <= 3; ++level) {
            for (CProElement* top : std::vector<CProElement*>(m_topElements)) {
                if (top && top->isModified())
                    top->checkElement(level);
            }
        }
        if (!m_anotherCheckPass)
            break;
    }
}

// --- the load road ---

bool CProjekt::loadProjectFile(LPCTSTR path, bool asTemplate)
{
    // Undo is suppressed until the function returns, on failure too. For a template the status
    // messages and the date reset are left out.
    UndoSuppressed suppressed;
    if (!asTemplate) {
        beginOutputStatus(translateTextW(u"Lade Projekt..."));
        m_dateSet = 0;
    }
    // A null or empty path counts as a failed read. The tree that is read passes to
    // loadFromProNode, which takes ownership of it.
    CProNodeBase* root = path && *path ? readProNodeFile(path) : nullptr;
    bool loaded = root != nullptr;
    if (loaded)
        loaded = loadFromProNode(root, path, asTemplate);
    // Called whether or not the file could be read, so the status opened above is always closed
    // again.
    if (!asTemplate)
        endOutputStatus(translateTextW(u"...Projekt geladen"));
    return loaded;
}

bool CProjekt::loadFromProNode(CProNodeBase* root, LPCTSTR documentPath, bool asTemplate)
{
    NumericLocaleC locale;
    // Stays 1 through reading, the after-load pass and the recalculation, and is set back just
    // before the return.
    loading = 1;
    m_fileStrings.clear();
    m_newerFileVersion = 0;
    m_newerFilePath.Empty();
    // A null root is allowed: the version check and the reading are skipped, but the passes at the
    // end still run, so the project gets its building and is calculated.
    if (root) {
        if (CProAttBase* version = root->findAttribute(u"VERSION")) {
            int fileVersion = 0;
            dzt::AttValueReader(version->getValue().c_str()).getInt(fileVersion, true);
            // Versions 0 to 4 are rebuilt node by node into a new tree, which replaces the old
            // one. Versions from 5 up to just below the current one are read as they are, with a
            // notice that is left out for templates.
            if (fileVersion < 5) {
                auto* converted = new CProNodeBase(root->getName().view());
                convertOldProject(this, root, converted);
                delete root;
                root = converted;
            } else if (fileVersion < kCurrentDataVersion) {
                if (!asTemplate) {
                    MessageBox(nullptr,
                        translated(u"Dieses Projekt wurde mit einer älteren Programmversion erstellt.\nNach dem "
                                   u"Speichern wird es konvertiert und kann dann nur noch mit\nder neuen "
                                   u"Programmversion geöffnet werden."),
                        nullptr, MB_OK);
                }
            } else if (fileVersion > kCurrentDataVersion) {
                MessageBox(nullptr,
                    translated(u"Dieses Projekt wurde mit einer neueren Programmversion erstellt\nund kann nicht "
                               u"mit dieser Programmversion geöffnet werden."),
                    nullptr, MB_OK);
                // Loading carries on after the message. The version and path are remembered, so
                // saveProjectFile can ask before it overwrites this very file with less than it
                // held.
                m_newerFileVersion = fileVersion;
                m_newerFilePath = documentPath ? documentPath : u"";
            }
        }
    }
    if (root) {
        root->setName(u"ZTPROJEKT");
        // A building node is made if the file has none, because the parts standing directly below
        // the root are moved into it next. All of this must be done before setProNode hands the
        // building node on.
        CProNodeBase* building = firstChildNamed(*root, u"GEBAEUDE");
        if (!building)
            building = root->addChild(u"GEBAEUDE");
        if (CProNodeBase* boiler = firstChildNamed(*root, u"KESSEL")) {
            root->removeChild(boiler, true);
            boiler->setName(u"RootWarm");
            building->addChild(boiler);
        }
        for (const char16_t* tag : { u"Sanitaer", u"Heizung" }) {
            if (CProNodeBase* part = firstChildNamed(*root, tag)) {
                root->removeChild(part, true);
                building->addChild(part);
            }
        }
        // This node goes in front of the building's other children, while the parts above are
        // appended, so the building meets it first.
        if (CProNodeBase* design = firstChildNamed(*root, u"HKAUSLEGUNG")) {
            root->removeChild(design, true);
            insertFirstChild(*building, design);
        }
        for (const char16_t* tag : { u"HLGEBDATEN", u"KLGEBDATEN" }) {
            if (CProAttBase* data = firstAttributeNamed(*root, tag)) {
                root->removeAttribute(data, true);
                building->addAttribute(data);
            }
        }
        // The root is consumed here and must not be touched again below.
        setProNode(root, true);

        if (asTemplate) {
            for (CProElement* each : m_buildings) {
                // The sections are collected first and removed in a second loop, since removing
                // them while walking the child list would break the iteration.
                std::vector<CProElement*> sections;
                for (const auto& part : each->children()) {
                    if (part->getType() == PT_BAUABSCHNITT)
                        sections.push_back(part.get());
                }
                for (CProElement* section : sections)
                    each->removeChild(section, true);
            }
            // A project made from a template counts as created now by this program and not yet
            // saved. This must follow setProNode, which has just filled these fields from the
            // template's VERSION attribute.
            creationDayStamp = programDayStamp();
            creatingProgram = hostProgramName();
            saveDayStamp = 0;
            savingProgram.Empty();
        }

        addressesFromProjectFile = 0;
        // Read after the project's own attributes, so an address in the info file wins over the
        // one in the project file. addressesFromProjectFile records that such a file was found,
        // even if it holds none of these nodes.
        if (CProNodeBase* info = readProjectInfoFile(documentPath)) {
            addressesFromProjectFile = 1;
            for (const char16_t* tag :
                { u"PROJEKTDATEN", u"FIRMENADRESSE", u"BAUHERRADRESSE", u"ARCHITEKTENADRESSE", u"PLANERADRESSE" }) {
                if (CProNodeBase* address = firstChildNamed(*info, tag)) {
                    info->removeChild(address, true);
                    // The info file uses another name for the project address. Renamed, it is
                    // recognised by addressNodeIndex and its name is read from the PR attribute.
                    if (address->getName().view() == u"PROJEKTDATEN")
                        address->setName(u"PROJEKTADRESSE");
                    // Detached beforehand because setProNode deletes an address node; still
                    // attached, it would be freed again with the info tree.
                    setProNode(address, false);
                }
            }
            delete info;
        }
    }

    afterLoad();
    // By now the elements have read their texts. The copy in m_fileStrings stays, and getProNode
    // fills the table from it again.
    stringTableClear();
    setOutputShowAllModules(1);
    recalcProjekt();
    setOutputShowAllModules(0);
    loading = 0;
    return true;
}

// --- the node writer ---

CProAttBase* CProjekt::writeVersionAttribut()
{
    // The field order is the one the VERSION branch of setProNodeAttribut reads, including the
    // empty text it skips. The creation fields are passed on unchanged, while the save fields are
    // taken from the running program. The caller takes over the attribute.
    dzt::AttValueWriter writer;
    writer.addInt(kCurrentDataVersion);
    writer.addText(u"");
    writer.addInt(getUnitSystem());
    writer.addInt(creationDayStamp);
    writer.addText(creatingProgram);
    writer.addInt(programDayStamp());
    writer.addText(hostProgramName());
    auto* attribute = new CProAttBase(u"VERSION", u"");
    writer.takeInto(*attribute);
    return attribute;
}

CProNodeBase* CProjekt::getProNode()
{
    // What nothing read still refers to the file's texts by their index.
    auto& strings = dzt::model::ProjectStringTable::instance();
    // Filled before any element writes, so the file's texts get back the positions they had on
    // reading. If the table is not empty, it is left as it is.
    if (strings.size() == 0) {
        for (const CString& text : m_fileStrings)
            strings.append(text.view());
    }
    CProNodeBase* node = CProElement::getProNode();
    if (!node)
        return nullptr;
    // The project's child elements are its buildings (its child iteration), not the base's list.
    for (CProElement* building : m_buildings) {
        CProNodeBase* buildingNode = building ? building->getProNode() : nullptr;
        if (buildingNode)
            node->addChild(buildingNode);
    }
    node->addAttribute(writeVersionAttribut());
    {
        dzt::AttValueWriter writer;
        writer.addText(projectNumber);
        writer.addText(projectKey);
        writer.addText(projectDate);
        writer.takeInto(*node->addAttribute(u"ProGD", u""));
    }
    for (int i = 0; i < kAddressCount; ++i) {
        dzt::AttValueWriter writer;
        for (AddressField field : kFileFieldOrder)
            writer.addText(addresses[i].fields[field]);
        writer.takeInto(*node->addAttribute(kNewAddressNames[i], u""));
    }
    {
        dzt::AttValueWriter writer;
        writer.addInt(static_cast<int>(dzt::model::ElementIdRegistry::instance().getNextId()));
        writer.takeInto(*node->addAttribute(u"nxtPin", u""));
    }
    {
        dzt::AttValueWriter writer;
        writer.addText(sourceDrawingId);
        writer.takeInto(*node->addAttribute(u"QuellDrawingID", u""));
    }
    // An empty remark produces no attribute at all, as does a remark the setting keeps out of the
    // file.
    if (!projectRemark.IsEmpty() && !getKeepRemarkOut()) {
        dzt::AttValueWriter writer;
        writer.addText(projectRemark);
        writer.takeInto(*node->addAttribute(u"Bemerkung", u""));
    }

    if (CProElement* variablesRoot = getVarsTreeItem()) {
        for (const auto& child : variablesRoot->children()) {
            const enProType type = child->getType();
            // Just the three folder types that setProNode looks for directly below the project
            // node are written here, as children of that node.
            if (type != PT_VARIABLEN && type != PT_STDFLAECHEN && type != PT_VARSRAUMLISTE)
                continue;
            if (CProNodeBase* childNode = child->getProNode())
                node->addChild(childNode);
        }
    }
    for (CZtModuleItem* item : m_moduleItems) {
        CProElement* root = item ? item->rootElement : nullptr;
        if (!root)
            continue;
        const enProType type = root->getType();
        // Roots of these four types are skipped. Each of the others writes one node below the
        // project, which setProNode gives back to the module whose tag matches.
        if (type == PT_PROJEKT || type == PT_STAMMDATEN || type == PT_VARIABLEN || type == PT_BAUTEILTAB)
            continue;
        if (CProNodeBase* rootNode = root->getProNode())
            node->addChild(rootNode);
    }

    // With a single building these parts are lifted to the root, where loadFromProNode looks for
    // Heizung and the two data attributes and moves them back. With two or more buildings they
    // stay where they are, as at the root nothing would tell whose they are.
    if (m_buildings.size() < 2) {
        if (CProNodeBase* building = firstChildNamed(*node, u"GEBAEUDE")) {
            for (const char16_t* tag : { u"KESSEL", u"Heizung" }) {
                if (CProNodeBase* part = firstChildNamed(*building, tag)) {
                    building->removeChild(part, true);
                    node->addChild(part);
                }
            }
            for (const char16_t* tag : { u"HLGEBDATEN", u"KLGEBDATEN" }) {
                if (CProAttBase* data = firstAttributeNamed(*building, tag)) {
                    building->removeAttribute(data, true);
                    node->addAttribute(data);
                }
            }
        }
    }

    dzt::cadServices().writeHandleMapNodes(*node);

    // The table is written last, because writing the other nodes can still add texts to it, but it
    // is inserted as the first child. Entries are named A0, A1 and so on; the reader goes by their
    // order.
    const auto& table = dzt::model::ProjectStringTable::instance();
    if (table.size() > 0) {
        auto* map = new CProNodeBase(u"STRMAP");
        for (std::size_t i = 0; i < table.size(); ++i) {
            CString name;
            name.Format(u"A%d", static_cast<int>(i));
            dzt::AttValueWriter writer;
            writer.addText(table.getString(static_cast<int>(i)));
            writer.takeInto(*map->addAttribute(name, u""));
        }
        insertFirstChild(*node, map);
    }
    return node;
}

// --- the file save ---

bool CProjekt::saveProjectFile(LPCTSTR path)
{
    if (!path || !*path)
        return false;
    NumericLocaleC locale;
    // Slashes and letter case are evened out once, so the comparisons below also match paths that
    // are merely spelled differently.
    const std::u16string lowerPath = lowerCased(slashed(path));

    // A file of a newer program version is overwritten only when the user agrees.
    if (m_newerFileVersion > 0 && !m_newerFilePath.IsEmpty()
        && lowerCased(slashed(m_newerFilePath.view())) == lowerPath) {
        CString text;
        text.Format(translateTextW(u"%s wurde mit einer neueren Programmversion erstellt.\nBeim Speichern "
                                   u"gehen die Daten verloren, die diese Programmversion nicht kennt.\nWollen Sie "
                                   u"die Datei trotzdem überschreiben?"),
            path);
        if (MessageBox(nullptr, text, nullptr, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
        // Cleared after the user agrees, so the next save to the same path does not ask again.
        m_newerFileVersion = 0;
        m_newerFilePath.Empty();
    }

    CString programFolder;
    getProgramFolder(programFolder);
    const std::u16string templateFolder = lowerCased(slashed((programFolder + u"User-Standards\\Templates\\").view()));
    // A file saved in the templates folder gives the project its title as name. This must happen
    // before getProNode, or the file would still carry the old name.
    if (lowerPath.find(templateFolder) != std::u16string::npos) {
        setName(fileTitle(path));
    }

    std::unique_ptr<CProNodeBase> tree(getProNode());
    const bool backup = isBackupPath(lowerPath);
    if (backup) {
        dzt::AttValueWriter writer;
        // A backup also records the document it belongs to and who wrote it. The user name is cut
        // to 512 characters, and the registered owner stands in when the system gives none.
        IProjectDocument* document = getDocument();
        writer.addText(document ? document->GetPathName() : CString());
        CString user(dzt::sys::userName());
        if (user.GetLength() > 512)
            user = user.Left(512);
        if (user.IsEmpty())
            getRegisteredOwner(user);
        writer.addText(user);
        writer.takeInto(*tree->addAttribute(u"QPath", u""));
    }

    bool written = false;
    std::string error;
    try {
        const dzt::ProNodeBytes bytes = dzt::proNodeFileBuffer(*tree);
        // The tree is no longer needed once the bytes exist, so its memory is released before the
        // file is written.
        tree.reset();
        // The file form ends in a NUL for the readers of memory; the file holds the text.
        std::string_view text = bytes.view();
        if (!text.empty() && text.back() == '\0')
            text.remove_suffix(1);
        // A backup holds the whole project: only its owner may read it.
        const dzt::sys::WriteResult result
            = dzt::sys::writeFileAtomic(dzt::sys::pathForWriting(path), text, backup ? 0600 : -1);
        written = result.ok;
        error = result.error;
    } catch (const std::bad_alloc&) {
        // Running out of memory while building the bytes is turned into an ordinary write error,
        // so the table is still cleared and the user still gets the message below.
        error = "out of memory writing '" + dzt::toUtf8(std::u16string_view(path)) + "'";
    }
    // Done after a failed write as well, so the next save starts from the file's own texts and not
    // from those this one added.
    stringTableClear();
    if (!written) {
        CString text;
        text.Format(translateTextW(u"Das Projekt konnte nicht gespeichert werden:\n%s"),
            CString(dzt::fromUtf8(error)).GetString());
        MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONERROR);
    }

    // A backup belongs to no project folder.
    if (!backup) {
        const std::u16string whole = slashed(path);
        const std::size_t slash = whole.find_last_of(u'/');
        if (slash != std::u16string::npos) {
            std::filesystem::path folder = dzt::sys::toFsPath(std::u16string_view(whole).substr(0, slash + 1));
            folder = folder.lexically_normal();
            bool found = false;
            // Climbs from the file's folder until one holds a .pri file. For "/p/haus/eg/plan.x"
            // it tries "/p/haus/eg/", the same folder without the slash, "/p/haus", "/p" and "/".
            // It stops at the root, whose parent is itself, or when a relative path has no parent
            // left.
            for (;;) {
                if (folderHoldsPri(folder)) {
                    found = true;
                    break;
                }
                std::filesystem::path parent = folder.parent_path();
                if (folder.has_filename() == false && parent == folder)
                    break;
                if (parent == folder || parent.empty())
                    break;
                folder = parent;
            }
            if (!found) {
                MessageBox(nullptr,
                    translated(u"Das Projekt zum aktuellen Dokument wurde nicht gefunden.\nEs wird das aktuelle "
                               u"Projekt verwendet."),
                    nullptr, MB_OK);
            } else {
                std::error_code ignored;
                const std::filesystem::path exchange = folder / "Exchange";
                // An Exchange folder that already exists is no error, and other failures are
                // ignored: the exchange file has no influence on the result of the save.
                std::filesystem::create_directory(exchange, ignored);
                double output = getDoubleValue(kHeatingOutputCode, 0);
                // Rounds to the nearest whole number, halves away from zero: 1234.5 is written as
                // 1235.
                const long rounded = output != 0 ? std::lround(output) : 0;
                CString line;
                line.Format(translateTextW(u"Leistung:%d\r\n"), static_cast<int>(rounded));
                (void)dzt::sys::writeFileAtomic(exchange / "zt.exc", dzt::toUtf8(line.view()));
            }
        }
    }
    return written;
}
