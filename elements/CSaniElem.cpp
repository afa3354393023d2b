/*
 * A sanitary fixture is a leaf element with a numbered kind, whose flows, pressure, height and
 * water bits start from that kind's table row. It may point to a template fixture, which then
 * answers some of these values in its place. Text naming a kind sets the kind, looks up the
 * template and loads the defaults; afterLoad looks the template up again from the stored index. A
 * shared map lists the users of each template, and a deletion callback uses it to clear their
 * links, so links must be changed through setTemplateFixture.
 */
#include "elements/CSaniElem.h"

#include "base/locale/Translate.h"
#include "elements/CSaniStdFlaechen.h"
#include "elements/Structure.h"
#include "model/element/ElementCallbacks.h"
#include "model/element/ValueCode.h"
#include "model/formula/FormulaText.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "platform/core/Format.h"

#include <climits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

IMPLEMENT_DYNCREATE(CSaniElem, CObject)

using dzt::model::field;
using dzt::model::FieldKind;
using dzt::model::makeValueCode;

// "GD": the fixture code first, which sets the kind and its defaults; the water bits only
// when given, so an empty field keeps those of the kind.
constinit const dzt::model::ElementField CSaniElem::kFields[] = {
    field<&CSaniElem::fixtureCodeField, &CSaniElem::setFixtureCodeField>(u"GD", 0, FieldKind::Text),
    field<&CSaniElem::templateIndex>(u"GD", 0, FieldKind::Int),
    field<&CSaniElem::extraNumber>(u"GD", 0, FieldKind::Int),
    field<&CSaniElem::waterBits>(u"GD", 0, FieldKind::Int, dzt::model::kFieldKeepWhenEmpty),
    field<&CSaniElem::minFlowPressure>(u"GD", 0, FieldKind::Double),
    field<&CSaniElem::coldContinuousFlow>(u"GD", 0, FieldKind::Double),
    field<&CSaniElem::warmContinuousFlow>(u"GD", 0, FieldKind::Double),
    field<&CSaniElem::coldFlow>(u"GD", 0, FieldKind::Double),
    field<&CSaniElem::warmFlow>(u"GD", 0, FieldKind::Double),
    field<&CSaniElem::mountingHeight>(u"GD", 0, FieldKind::Double),
};
constinit const dzt::model::FieldTable CSaniElem::kFieldTable { CSaniElem::kFields };

namespace dzt::elements {

CString fixtureCodeList()
{
    return CString(translateTextW(kFixtureCodeList));
}

CString fixtureCode(int kind)
{
    CString code;
    // Kind 0 is passed to the list here, while fixtureKindName replaces it by 1. Kinds outside the
    // range give an empty code.
    if (kind >= 0 && kind <= kFixtureKindCount)
        getOptionToken(fixtureCodeList(), code, kind);
    return code;
}

CString fixtureKindName(int kind)
{
    // A kind out of range, including the 0 left by unrecognised text, is shown under the name of
    // kind 1.
    if (kind < 1 || kind > kFixtureKindCount)
        kind = 1;
    return CString(translateTextW(kFixtureKinds[static_cast<std::size_t>(kind)].nameKey));
}

} // namespace dzt::elements

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;
constexpr DWORD kIgnoredCode = 0x7A7A7A7D;
constexpr int kWaterHeaterKind = 18;
constexpr int kVentKind = 19;

// The letters a (translated) kind code is made of: ASCII letters and anything beyond Latin-1's
// symbols, never a digit or a blank.
bool isLetter(char16_t c)
{
    return ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || c >= 0xC0;
}

// The users of each standard fixture that serves as a template. A fixture destroyed after the
// store's end finds none and forgets nothing.
struct TemplateUsers {
    std::unordered_map<const CProElement*, std::unordered_set<CSaniElem*>> byTemplate;
};

TemplateUsers* g_templateUsers = nullptr;

void createTemplateUsers()
{
    // Both the state registration and rememberUser call this, so an existing store must be kept.
    if (!g_templateUsers)
        g_templateUsers = new TemplateUsers;
}

void destroyTemplateUsers()
{
    delete g_templateUsers;
    // The null pointer is what lets forgetUser and onElementDeleted return early after the store's
    // end.
    g_templateUsers = nullptr;
}

void resetTemplateUsers()
{
    if (g_templateUsers)
        g_templateUsers->byTemplate.clear();
}

void forgetUser(const CProElement* templateFixture, CSaniElem* user)
{
    if (!templateFixture || !g_templateUsers)
        return;
    auto found = g_templateUsers->byTemplate.find(templateFixture);
    if (found == g_templateUsers->byTemplate.end())
        return;
    found->second.erase(user);
    // Dropping empty sets keeps just templates in use as keys.
    if (found->second.empty())
        g_templateUsers->byTemplate.erase(found);
}

// Called from the element base's destructor: the element is compared, never read.
void onElementDeleted(CProElement* element, DWORD)
{
    if (!g_templateUsers)
        return;
    auto found = g_templateUsers->byTemplate.find(element);
    if (found == g_templateUsers->byTemplate.end())
        return;
    // The set is moved out and its entry erased before the loop, because
    // setTemplateFixture(nullptr) calls forgetUser, which would otherwise erase from the set being
    // walked. With the entry gone, forgetUser finds nothing and returns.
    const std::unordered_set<CSaniElem*> users = std::move(found->second);
    g_templateUsers->byTemplate.erase(found);
    for (CSaniElem* user : users)
        user->setTemplateFixture(nullptr);
}

void rememberUser(const CProElement* templateFixture, CSaniElem* user)
{
    createTemplateUsers();
    g_templateUsers->byTemplate[templateFixture].insert(user);
    // The callback lists may have been emptied since (tests reset them): put it back in place.
    removeElementCallback(dzt::model::kElementDeleted, &onElementDeleted);
    // Removing before adding keeps one entry in the list however many fixtures are linked.
    addElementCallback(dzt::model::kElementDeleted, &onElementDeleted);
}

} // namespace

constinit const dzt::StateRegistration kFixtureTemplateUsersState { "fixture template users", &createTemplateUsers,
    &destroyTemplateUsers, &resetTemplateUsers };

CSaniElem::CSaniElem()
    : CProElement(PT_SANIELEM)
{
    m_flags |= kNoPlaceholderRow | kHidden | kUnnumbered;
}

CSaniElem::~CSaniElem()
{
    // Without this, deleting the template later would call setTemplateFixture on a fixture that no
    // longer exists.
    forgetUser(m_template, this);
    m_template = nullptr;
}

void CSaniElem::setTemplateFixture(CSaniElem* fixture)
{
    if (fixture == m_template)
        return;
    // The old link has to be forgotten while m_template still names it; afterwards the map entry
    // could not be found.
    forgetUser(m_template, this);
    m_template = fixture;
    if (fixture)
        rememberUser(fixture, this);
}

CSaniStdFlaechen* CSaniElem::findFixtureTable()
{
    CProjekt* project = getCurrentProjekt();
    CProElement* variablesRoot = project ? project->getVarsTreeItem() : nullptr;
    if (!variablesRoot)
        return nullptr;
    // Null stands for a missing project, variables root or table, and also for a child of another
    // class. Callers then leave the template link as it is.
    return dynamic_cast<CSaniStdFlaechen*>(variablesRoot->getChildOfType(PT_SANITEMPL));
}

int CSaniElem::updateCadLabels()
{
    return 1;
}

int CSaniElem::syncCadObjects()
{
    return 1;
}

void CSaniElem::afterLoad()
{
    // A negative index means no template. The index counts from 0 and the standard fixtures from
    // 1, so index 2 asks for number 3.
    if (templateIndex < 0)
        return;
    if (CSaniStdFlaechen* table = findFixtureTable())
        setTemplateFixture(table->findStandardFixture(kind, templateIndex + 1));
}

// Refuses "gd", "Gd" and "gD", while longer names such as "GDX" go on to the base. The characters
// are tested in order, so a one-letter name is not read past its terminator.
bool CSaniElem::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // The field table compares without regard to case; "GD" is the fixture's only so spelt.
    if (name && name[0] && name[1] && !name[2] && (name[0] | 0x20) == u'g' && (name[1] | 0x20) == u'd'
        && !(name[0] == u'G' && name[1] == u'D'))
        return false;
    return CProElement::setProNodeAttribut(name, value, loading);
}

CProElement* CSaniElem::addChild(CProElement*, int, int)
{
    // Null tells the caller that the child was not taken.
    return nullptr;
}

bool CSaniElem::removeChild(CProElement*, bool)
{
    return false;
}

LPCTSTR CSaniElem::getName()
{
    // One step only: the template's own name is used, not that of its template in turn. An empty
    // name falls back to the base.
    if (m_template && !m_template->getOwnName().IsEmpty())
        return m_template->getOwnName();
    return CProElement::getName();
}

bool CSaniElem::getProperty(DWORD code, DWORD_PTR& value)
{
    if (code == makeValueCode("STLP")) {
        // The address of a member is handed out, so it is valid just as long as this fixture
        // lives.
        value = reinterpret_cast<DWORD_PTR>(&texts);
        return true;
    }
    if (code == makeValueCode("GNam"))
        return dzt::elements::mallocTextCopy(getFixtureKindName(), value);
    if (code == makeValueCode("GMSK")) {
        // Going through DWORD keeps a negative int from being sign-extended into the upper half of
        // a 64-bit value.
        value = static_cast<DWORD_PTR>(static_cast<DWORD>(waterBits));
        return true;
    }
    if (code == makeValueCode("GEBD")) {
        // Reading gives a bit mask: 1 for the first flag, 2 for the second, 3 for both.
        value = (firstFlag ? 1u : 0u) | (secondFlag ? 2u : 0u);
        return true;
    }
    if (code == makeValueCode("ISTE")) {
        value = kind == kWaterHeaterKind ? 1 : 0;
        return true;
    }
    return CProElement::getProperty(code, value);
}

bool CSaniElem::setProperty(DWORD code, DWORD_PTR value)
{
    // Writing takes a signed command, not the mask that getProperty returns: 2 sets the second
    // flag and leaves the first alone, -1 clears the first. A 3 read from getProperty and written
    // back changes nothing, yet is still reported as handled.
    if (code == makeValueCode("GEBD")) {
        // The host passes a 32-bit int.
        switch (static_cast<int>(static_cast<DWORD>(value))) {
        case -2:
            secondFlag = false;
            break;
        case -1:
            firstFlag = false;
            break;
        case 1:
            firstFlag = true;
            break;
        case 2:
            secondFlag = true;
            break;
        default:
            break;
        }
        return true;
    }
    // Accepted without effect and kept from the base.
    if (code == kIgnoredCode)
        return true;
    return CProElement::setProperty(code, value);
}

int CSaniElem::getIconIndex()
{
    // The offsets add up: with a base of 100, kind 19, just the second flag and a problem, the
    // icon is 100 + 8 + 4 + 1 = 113. The states step by two, which leaves the odd place for the
    // problem image.
    int icon = dzt::model::baseTreeImages().sanitaryFixtures;
    if (kind == kWaterHeaterKind || kind == kVentKind)
        icon += 8;
    if (firstFlag && secondFlag)
        icon += 6;
    else if (secondFlag)
        icon += 4;
    else if (firstFlag)
        icon += 2;
    return m_problemCount != 0 ? icon + 1 : icon;
}

POSITION CSaniElem::getFirstChildPosition(enProType)
{
    return nullptr;
}

CProElement* CSaniElem::getNextChild(POSITION& position, enProType)
{
    // A null position ends the caller's walk at once.
    position = nullptr;
    return nullptr;
}

double CSaniElem::getSanitaryValue(DWORD code)
{
    // The height adds up along the parents: a parent answering 3.0 and an own height of 0.8 give
    // 3.8. The fixture's own field is used here, whereas getMountingHeight asks the end of the
    // template chain.
    if (code == makeValueCode("HUEB")) {
        CProElement* parent = getSanitaryParent();
        return (parent ? parent->getDoubleValue(code, 0) : 0) + mountingHeight;
    }
    if (code == makeValueCode("PMIN"))
        return getMinFlowPressure();
    if (code == makeValueCode("QKW_"))
        return getColdFlow();
    if (code == makeValueCode("QWW_"))
        return getWarmFlow();
    if (code == makeValueCode("QKD_"))
        return getColdContinuousFlow();
    if (code == makeValueCode("QWD_"))
        return getWarmContinuousFlow();
    return 0;
}

CProElement* CSaniElem::getSanitaryParent()
{
    return getParent();
}

CString CSaniElem::getFixtureKindName() const
{
    return dzt::elements::fixtureKindName(kind);
}

CString CSaniElem::makeFixtureCode() const
{
    const CString code = dzt::elements::fixtureCode(kind);
    if (!m_template)
        return code;
    // At least two digits: template number 3 ends the code in "03", and 112 is written in full.
    // setFixtureKindFromText reads such a number back.
    return CString(dzt::formatW(u"%s%02d", code, m_template->getNumber()));
}

void CSaniElem::applyKindDefaults()
{
    // Row 0 is accepted too; outside the table the present values stay.
    if (kind < 0 || kind > dzt::elements::kFixtureKindCount)
        return;
    const dzt::elements::FixtureKind& row = dzt::elements::kFixtureKinds[static_cast<std::size_t>(kind)];
    minFlowPressure = row.minFlowPressure;
    coldFlow = row.coldFlow;
    warmFlow = row.warmFlow;
    // The continuous flows are zeroed rather than taken from the row, so values of an earlier kind
    // do not survive.
    coldContinuousFlow = 0;
    warmContinuousFlow = 0;
    mountingHeight = row.mountingHeight;
    waterBits = row.waterBits;
}

bool CSaniElem::setFixtureKindFromText(const CString& text)
{
    int named = 0;
    // A full translated name is tried before the code list. Kind 0 is left out, since 0 means here
    // that nothing matched.
    for (int k = 1; k <= dzt::elements::kFixtureKindCount && named == 0; ++k) {
        if (text == translateTextW(dzt::elements::kFixtureKinds[static_cast<std::size_t>(k)].nameKey))
            named = k;
    }
    if (named != 0) {
        kind = named;
    } else {
        const int token = findOptionToken(dzt::elements::fixtureCodeList(), text);
        if (token < 1 || token > dzt::elements::kFixtureKindCount) {
            // The text is unknown: the kind is cleared, but the flows and other values are left
            // alone.
            kind = 0;
            return false;
        }
        kind = token;
        const std::u16string_view rest = text.view();
        std::size_t at = 0;
        // Skips the letters and then any blanks to reach the number. In "AB 07" it starts at
        // position 3, the digits give 7, the stored index becomes 6, and the table is asked for 7
        // again.
        while (at < rest.size() && isLetter(rest[at]))
            ++at;
        while (at < rest.size() && rest[at] == u' ')
            ++at;
        // Without digits this stays 0 and becomes -1 below, which clears the template.
        templateIndex = 0;
        for (; at < rest.size(); ++at) {
            const char16_t c = rest[at];
            // Anything but a digit after the number's start rejects the text; the kind is set by
            // then, but defaults and name are not applied.
            if (c < u'0' || c > u'9')
                return false;
            // The limit is tested before multiplying, as a signed overflow would be undefined.
            // From 214748364 a digit 7 still fits and gives 2147483647, while an 8 goes to
            // INT_MAX, where further digits leave it.
            const int digit = c - u'0';
            // A number past the int range names no standard fixture; it stays at the top.
            templateIndex = templateIndex > (INT_MAX - digit) / 10 ? INT_MAX : templateIndex * 10 + digit;
        }
        templateIndex -= 1;
        if (templateIndex >= 0) {
            // Without a table the index is kept and the text still accepted, so afterLoad can make
            // the link later. With a table but no such fixture, the old link is cleared before
            // false is returned.
            if (CSaniStdFlaechen* table = findFixtureTable()) {
                CSaniElem* found = table->findStandardFixture(kind, templateIndex + 1);
                setTemplateFixture(found);
                if (!found)
                    return false;
            }
        } else {
            setTemplateFixture(nullptr);
        }
    }
    // Must follow the choice of kind, because the row is picked by it.
    applyKindDefaults();
    setName(getFixtureKindName());
    return true;
}

const CSaniElem* CSaniElem::chainEnd() const
{
    // Floyd's walk: no memory, and a chain that closes on itself still ends.
    const CSaniElem* slow = this;
    const CSaniElem* fast = this;
    bool cycle = false;
    // Both links are tested before fast takes its two steps, so a chain with an end leaves the
    // loop without touching null.
    while (fast->m_template && fast->m_template->m_template) {
        slow = slow->m_template;
        fast = fast->m_template->m_template;
        if (slow == fast) {
            cycle = true;
            break;
        }
    }
    if (!cycle) {
        // A fixture without a template is its own end; for A to B to C the answer is C.
        const CSaniElem* end = this;
        while (end->m_template)
            end = end->m_template;
        return end;
    }
    // The first fixture met again starts the cycle; the last one before the repeat is the
    // cycle's fixture that leads back to it.
    slow = this;
    // From the meeting point and from the start it is equally far, counting whole rounds, to where
    // the cycle begins, so single steps meet there. For A to B to C and back to B, the first loop
    // meets at C, this one at B, and the answer is C.
    while (slow != fast) {
        slow = slow->m_template;
        fast = fast->m_template;
    }
    const CSaniElem* last = slow;
    // A fixture that is its own template stops here at once and answers itself.
    while (last->m_template != slow)
        last = last->m_template;
    return last;
}

double CSaniElem::getMinFlowPressure() const
{
    // With a template the fixture's own pressure is not used, even if the chain's end holds 0.
    return chainEnd()->minFlowPressure;
}

double CSaniElem::getMountingHeight() const
{
    return chainEnd()->mountingHeight;
}

namespace {

double flowOf(int bits, int bit, double own, const CSaniElem* templateFixture, double CSaniElem::* flow)
{
    // The fixture's own water bits decide first: without the bit the flow is 0 whatever the
    // template holds. Otherwise a non-zero template flow wins: own 0.07 and template 0.15 give
    // 0.15, but a template flow of 0 gives 0.07. The direct template's plain field is read, so
    // neither its water bits nor a further template count.
    if ((bits & bit) == 0)
        return 0;
    if (templateFixture && templateFixture->*flow != 0)
        return templateFixture->*flow;
    return own;
}

} // namespace

double CSaniElem::getColdFlow() const
{
    return flowOf(waterBits, dzt::elements::kColdWater, coldFlow, m_template, &CSaniElem::coldFlow);
}

double CSaniElem::getWarmFlow() const
{
    return flowOf(waterBits, dzt::elements::kWarmWater, warmFlow, m_template, &CSaniElem::warmFlow);
}

double CSaniElem::getColdContinuousFlow() const
{
    // The continuous flow depends on the same cold-water bit as the normal one; there is no
    // separate bit for it.
    return flowOf(waterBits, dzt::elements::kColdWater, coldContinuousFlow, m_template, &CSaniElem::coldContinuousFlow);
}

double CSaniElem::getWarmContinuousFlow() const
{
    return flowOf(waterBits, dzt::elements::kWarmWater, warmContinuousFlow, m_template, &CSaniElem::warmContinuousFlow);
}

int CSaniElem::getExtraNumber() const
{
    // The fixture's own number, even when a template is linked.
    return extraNumber;
}

void CSaniElem::setExtraNumber(int number)
{
    extraNumber = number;
}
