/*
 * Organises the standard building areas into one folder with a group per kind, where kinds are
 * numbered from 1 by their row in a table of codes and names. Groups read their areas from the
 * project and work out their own kind from the name pattern or from the areas. After loading, the
 * folder notes which kinds are present and creates the missing groups, so it is complete even for
 * a project that stored none. One kind has no group, and another is left out in one product mode.
 */
#include "elements/CVarsStdFlaechen.h"

#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "elements/CVarsTreeItem.h"
#include "elements/CZtBauteil.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"

#include <array>
#include <memory>
#include <string_view>

IMPLEMENT_DYNCREATE(CVarsStdFlGruppe, CObject)
IMPLEMENT_DYNCREATE(CVarsStdFlaechen, CObject)

namespace dzt::elements {

namespace {

// The row position defines the kind: kind 1 is the first row and kind 13 the last. Reordering rows
// would change the meaning of kinds already stored in areas, and the translated code list must
// keep the same order.
struct KindRow {
    const char16_t* code;
    const char16_t* groupName; // null: no group of its own
};

constexpr std::array<KindRow, CVarsStdFlGruppe::kKindCount> kKinds { {
    { u"AF", u"Außenfenster" },
    { u"AT", u"Außentüren" },
    { u"AW", u"Außenwände" },
    { u"DA", u"Dächer" },
    { u"IF", u"Innenfenster" },
    { u"IT", u"Innentüren" },
    { u"IW", u"Innenwände" },
    { u"FB", u"Fußböden" },
    { u"DE", u"Decken" },
    { u"Z", nullptr },
    { u"WG", u"Wintergarten" },
    { u"DF", u"Dachfenster" },
    { u"ABF", u"Abzugsflächen" },
} };

constexpr DWORD kNoPlaceholderRow = 0x1;

DWORD folderFlags()
{
    // The filter state is read when a folder or group is constructed, so a later change does not
    // reach existing ones.
    return kNoPlaceholderRow | CProElement::kUnnumbered | (filteredMasterData() ? CProElement::kHidden : 0);
}

// The n-th token (from 0) of the translated code list.
CString translatedCode(int kind)
{
    const std::u16string_view list(translateTextW(u"AF|AT|AW|DA|IF|IT|IW|FB|DE|Z|WG|DF|ABF"));
    std::size_t start = 0;
    // Kinds count from 1, so kind 1 skips no bar and kind 3 skips two: start moves from 0 to 3 to
    // 6 and the token is "AW" in the untranslated list.
    for (int i = 1; i < kind; ++i) {
        const std::size_t bar = list.find(u'|', start);
        // A translation with too few tokens falls back to the fixed code of the kind.
        if (bar == std::u16string_view::npos)
            return CString(standardAreaCode(kind));
        start = bar + 1;
    }
    // The last token has no bar after it and runs to the end of the list.
    const std::size_t end = list.find(u'|', start);
    return CString(list.substr(start, end == std::u16string_view::npos ? list.size() - start : end - start));
}

} // namespace

const char16_t* standardAreaCode(int kind)
{
    // Anything outside 1 to kKindCount gives null, so callers can use this as the test for a valid
    // kind.
    return kind >= 1 && kind <= CVarsStdFlGruppe::kKindCount ? kKinds[kind - 1].code : nullptr;
}

const char16_t* standardAreaGroupName(int kind)
{
    // Null comes back both for an invalid kind and for kind 10, "Z", whose row has no group name.
    // The check also keeps null away from the translation.
    const char16_t* name = kind >= 1 && kind <= CVarsStdFlGruppe::kKindCount ? kKinds[kind - 1].groupName : nullptr;
    return name ? translateTextW(name) : nullptr;
}

} // namespace dzt::elements

// --- a group ---

CVarsStdFlGruppe::CVarsStdFlGruppe()
    : CProElement(PT_STDFLGRUPPE)
{
    m_flags |= dzt::elements::folderFlags();
}

CVarsStdFlGruppe::~CVarsStdFlGruppe() = default;

void CVarsStdFlGruppe::afterLoad()
{
    // Kind 0 means not yet known. It is then looked up by the name pattern, so "IW" gives kind 7;
    // a pattern matching no code leaves it at 0.
    if (m_kind == 0) {
        for (int kind = 1; kind <= kKindCount; ++kind) {
            if (m_namePattern == dzt::elements::standardAreaCode(kind)) {
                m_kind = kind;
                break;
            }
        }
    }
    // A name that was loaded wins over the default. The lookup needs the kind, so it has to follow
    // the step above.
    if (m_name.IsEmpty()) {
        if (const char16_t* name = dzt::elements::standardAreaGroupName(m_kind))
            m_name = name;
    }
}

bool CVarsStdFlGruppe::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // The comparison is case-sensitive here, so "gd" would still go to the base class.
    if (name && std::u16string_view(name) == u"GD")
        return true;
    return CProElement::setProNodeAttribut(name, value, loading);
}

bool CVarsStdFlGruppe::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    // Every child node is a standard area, whatever its tag.
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        auto area = std::make_unique<CZtBauteil>();
        CZtBauteil* read = area.get();
        // The area gets its parent and its place in the list before it reads its node. The raw
        // pointer stays valid after the move, since the list takes over ownership of the same
        // object.
        area->setParentField(this);
        m_children.push_back(std::move(area));
        read->setProNode(child, loading);
        if (read->getId() == kNoId)
            registerElementId(read);
        // The first area with a non-zero kind decides the group's kind, and later areas do not
        // change it. A kind found this way spares afterLoad the pattern lookup.
        if (m_kind == 0)
            m_kind = read->kind;
    }
    const bool read = CProElement::setProNode(node, loading);
    if (m_id == kUnregisteredId) {
        m_id = kNoId;
        registerElementId(this);
    }
    return read;
}

CString CVarsStdFlGruppe::getNumberText()
{
    // This guard matters for kind 0, for which translatedCode would skip no bar and return the
    // first token, "AF".
    if (!dzt::elements::standardAreaCode(m_kind))
        return CString();
    return dzt::elements::translatedCode(m_kind);
}

bool CVarsStdFlGruppe::canDelete(CProElement*)
{
    return false;
}

int CVarsStdFlGruppe::getIconIndex()
{
    return 4;
}

// --- the folder ---

CVarsStdFlaechen::CVarsStdFlaechen()
    : CProElement(PT_STDFLAECHEN)
{
    m_flags |= dzt::elements::folderFlags();
}

CVarsStdFlaechen::~CVarsStdFlaechen() = default;

void CVarsStdFlaechen::afterLoad()
{
    CProElement::afterLoad();
    // One extra slot lets the kind serve directly as index; slot 0 stays unused.
    std::array<bool, CVarsStdFlGruppe::kKindCount + 1> present {};
    for (const auto& child : m_children) {
        auto* group = dynamic_cast<CVarsStdFlGruppe*>(child.get());
        // The range test protects the array from a group whose kind was not recognised. Such a
        // group stays in the folder but does not count as present, and two groups of one kind
        // simply set the same slot.
        if (group && child->getType() == PT_STDFLGRUPPE && group->kind() >= 1
            && group->kind() <= CVarsStdFlGruppe::kKindCount && group->kind() != CVarsStdFlGruppe::kKindWithoutGroup)
            present[group->kind()] = true;
    }
    const bool normVariant = isSnipMode() != 0;
    for (int kind = 1; kind <= CVarsStdFlGruppe::kKindCount; ++kind) {
        // Existing groups are skipped, so running this again adds no duplicates. The winter garden
        // is left out just when isSnipMode is non-zero, and a group of that kind already loaded is
        // not removed.
        if (present[kind] || kind == CVarsStdFlGruppe::kKindWithoutGroup
            || (kind == CVarsStdFlGruppe::kWinterGarden && normVariant))
            continue;
        auto group = std::make_unique<CVarsStdFlGruppe>();
        group->setParentField(this);
        // The kind has to be set before afterLoad, which picks the default name by it. The pattern
        // holds the matching code, from which the kind can be found again if it is 0.
        group->setKind(kind);
        group->setNamePattern(dzt::elements::standardAreaCode(kind));
        group->afterLoad(); // gives the new group its default name
        // An id now, so the first save already writes what every later load reads.
        registerElementId(group.get());
        m_children.push_back(std::move(group));
    }
}

bool CVarsStdFlaechen::setProNodeAttribut(LPCTSTR, LPCTSTR, bool)
{
    // Attributes are reported as handled and dropped, so nothing stored on the folder node reaches
    // the base class this way.
    return true;
}

int CVarsStdFlaechen::getIconIndex()
{
    return varsFolderTreeImage;
}
