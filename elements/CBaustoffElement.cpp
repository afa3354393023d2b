/*
 * Holds one building material as a leaf of the element tree and answers for its conductivity, name
 * and hatch image. Loading runs through setProNodeAttribut, which fills the members by way of the
 * field table; afterLoad then derives what is still lacking, the number text and the article
 * handle. That handle decides which name is shown. A switch shared by all materials selects the
 * conductivity that getLambda and getResistance work with, while getName and printRow read the dry
 * value directly.
 */
#include "elements/CBaustoffElement.h"

#include "base/locale/ProgramFolders.h"
#include "base/locale/Translate.h"
#include "base/region/CRegionManager.h"
#include "base/services/PrintServices.h"
#include "elements/MaterialLibrary.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <cwchar>

using dzt::model::field;
using dzt::model::FieldKind;

IMPLEMENT_DYNCREATE(CBaustoffElement, CObject)

constinit const dzt::model::ElementField CBaustoffElement::kFields[] = {
    field<&CBaustoffElement::density>(u"GD", 0, FieldKind::Double),
    field<&CBaustoffElement::lambda>(u"GD", 0, FieldKind::Double),
    field<&CBaustoffElement::specificHeat>(u"GD", 0, FieldKind::Double),
    field<&CBaustoffElement::hatchField, &CBaustoffElement::setHatchField>(u"GD", 0, FieldKind::Text),
    field<&CBaustoffElement::hatchFlag1Field, &CBaustoffElement::setHatchFlag1Field>(u"GD", 0, FieldKind::Int),
    field<&CBaustoffElement::hatchFlag2Field, &CBaustoffElement::setHatchFlag2Field>(u"GD", 0, FieldKind::Int),
    field<&CBaustoffElement::lambdaMoist>(u"GD", 0, FieldKind::Double),
    field<&CBaustoffElement::articleRefField, &CBaustoffElement::setArticleRefField>(u"GD", 0, FieldKind::Text),
    field<&CBaustoffElement::libValue0>(u"GD", 0, FieldKind::Double),
};
constinit const dzt::model::FieldTable CBaustoffElement::kFieldTable { CBaustoffElement::kFields };

namespace dzt::elements {

namespace {

bool g_secondLambda = false;

} // namespace

bool secondLambdaActive()
{
    return g_secondLambda;
}

void setSecondLambdaActive(bool on)
{
    g_secondLambda = on;
}

} // namespace dzt::elements

// The callback turns the switch off, so the dry conductivity is the state it goes back to.
constinit const dzt::StateRegistration kSecondLambdaState { "second conductivity", nullptr, nullptr,
    +[] { dzt::elements::setSecondLambdaActive(false); } };

namespace {

CString formatted(const char* format, auto... values)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return CString(dzt::fromUtf8(buffer));
}

CString lowered(const CString& text)
{
    CString out(text);
    out.MakeLower();
    return out;
}

} // namespace

CBaustoffElement::CBaustoffElement()
    : CProElement(PT_BAUELE)
{
    m_flags |= 0x1 | kHidden | kUnnumbered;
}

CBaustoffElement::~CBaustoffElement() = default;

void CBaustoffElement::setHatchField(CString text)
{
    // Older files gave the pattern as a digit.
    static const char* const kDigitPatterns[] = { "HOLZ", "BETON", "MAUER", "GIPS" };
    // Only a lone digit from 1 to 4 is converted: "2" gives index 1 and thus the translated
    // "BETON". Other text passes unchanged.
    if (text.GetLength() == 1 && text[0] >= u'1' && text[0] <= u'4')
        text = translateText(kDigitPatterns[text[0] - u'1']);
    setHatchPattern(text);
}

CString CBaustoffElement::articleRefField() const
{
    if (articleRef.IsEmpty())
        return {};
    // The search starts at index 1, so a backslash in first place does not count as a library
    // prefix. "Lib\7" is returned as it is, while "7" gets the library's name in front.
    if (articleRef.Find(u'\\', 1) > 0)
        return articleRef;
    return dzt::elements::matlib::libraryName(articleHandle) + u"\\" + articleRef;
}

double CBaustoffElement::getLambda() const
{
    return dzt::elements::secondLambdaActive() ? lambdaMoist : lambda;
}

double CBaustoffElement::getResistance(double thickness) const
{
    // Going through getLambda lets the switch act here too. A thickness of 0.2 with a conductivity
    // of 0.04 gives 5; a conductivity of 0 gives 0 instead of a division by zero.
    const double l = getLambda();
    return l != 0 ? thickness / l : 0;
}

bool CBaustoffElement::isEmpty() const
{
    return m_name.IsEmpty() && articleHandle == 0;
}

void CBaustoffElement::setHatchPattern(const CString& pattern)
{
    hatchPattern = pattern;
    // The cached path belongs to the former pattern; if it were kept, getHatchImagePath could go
    // on returning the old image.
    hatchImagePath.Empty();
}

void CBaustoffElement::getHatchImagePath(CString& path, bool& flag1, bool& flag2, bool vertical)
{
    path.Empty();
    if (hatchPattern.IsEmpty())
        return;
    flag1 = hatchFlag1;
    flag2 = hatchFlag2;
    if (!hatchImagePath.IsEmpty()) {
        const CString cached = lowered(hatchImagePath);
        const bool v = cached.Find(u"_v") >= 0;
        const bool h = cached.Find(u"_h") >= 0;
        // A cached path without either mark serves both directions. Otherwise the mark must fit
        // the wanted direction, or the file is looked up anew.
        if ((!v && !h) || (v && vertical) || (h && !vertical)) {
            path = hatchImagePath;
            return;
        }
    }
    // Lower case comes first because the marks are replaced in lower case: "Holz_H" asked for
    // vertically becomes "holz_v".
    CString pattern = lowered(hatchPattern);
    if (vertical)
        pattern.Replace(u"_h", u"_v");
    else
        pattern.Replace(u"_v", u"_h");
    CString folder;
    getProgramFolder(folder);
    const CString wanted = folder + u"User-Standards\\HatchPatterns\\" + pattern + u".jpg";
    CString resolved;
    CRegionManager::getInstance()->resolveLocalizedFile(resolved, wanted);
    resolved = CString(dzt::sys::nativePath(resolved.view()));
    if (!dzt::sys::fileExists(resolved.view()))
        resolved.Empty();
    // A missing file leaves the cache empty, so the next call searches again.
    hatchImagePath = resolved;
    path = resolved;
}

void CBaustoffElement::afterLoad()
{
    if (m_namePattern.IsEmpty()) {
        CProElement* group = getParent();
        if (m_number == 0 && group)
            m_number = group->getChildIndex(this) + 1;
        int lead = 0;
        if (group) {
            const std::string text = dzt::toUtf8(CString(group->getName()).view());
            // The lead stays 0 when the group's name does not start with a number. Material number
            // 2 in a group called "3 Holz" gets "3.2".
            std::sscanf(text.c_str(), "%d", &lead);
        }
        m_namePattern = formatted("%d.%d", lead, m_number);
    }
    if (!articleRef.IsEmpty())
        articleHandle = dzt::elements::matlib::articleByReference(articleRef);
}

bool CBaustoffElement::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && dzt::model::tagEqualsNoCase(name, u"GD"))
        return dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
    return CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CBaustoffElement::getProNode()
{
    return CProElement::getProNode();
}

bool CBaustoffElement::canBeChildOf(CProElement* parent)
{
    return parent && parent->getType() == PT_BAUTAB;
}

bool CBaustoffElement::canMoveTo(CProElement* target)
{
    return target && target->getType() == PT_BAUTAB;
}

bool CBaustoffElement::removeChild(CProElement*, bool)
{
    return false;
}

LPCTSTR CBaustoffElement::getName()
{
    // A linked article's library text wins over the own name. Otherwise the dry conductivity is
    // appended with three decimals, as in "Beton (Lambda: 2.100)". The caller gets a pointer into
    // the member, which the next call on the same material overwrites.
    if (articleHandle != 0)
        m_displayName = dzt::elements::matlib::displayText(articleHandle);
    else if (!m_name.IsEmpty())
        m_displayName = m_name + u" (" + CString(translateText("Lambda")) + u": " + formatted("%0.03f", lambda) + u")";
    else
        m_displayName.Empty();
    return m_displayName;
}

int CBaustoffElement::getIconIndex()
{
    return dzt::model::baseTreeImages().materials + 4;
}

POSITION CBaustoffElement::getFirstChildPosition(enProType)
{
    return nullptr;
}

CProElement* CBaustoffElement::getNextChild(POSITION& position, enProType)
{
    position = nullptr;
    return nullptr;
}

bool CBaustoffElement::printRow(dzt::IPrintDataTree& tree, int runningNumber)
{
    dzt::IPrintDataTree* row = tree.addChild();
    if (!row)
        return false;
    // The number is padded to three digits, so 7 becomes "007".
    row->setValue(u"BAUSTOFF_NR", formatted("%03d", runningNumber));
    row->setValue(u"BAUSTOFF_BEZ", getName());
    row->setValue(u"LAMBDA", formatted("%.03f", lambda));
    row->setValue(u"DICHTE", formatted("%.0f", density));
    return true;
}
