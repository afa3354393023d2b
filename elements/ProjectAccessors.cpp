// The project's accessors of its general data and room templates: they read
// and write the project's CAllgProdaten and its CVarsRaumliste, which live here
// above the project's layer.

#include "elements/CAllgProdaten.h"
#include "elements/CVarsRaumliste.h"

#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "model/project/CProjekt.h"

#include <algorithm>

namespace {

// Null both when the project has no general data and when the element is of another class. The
// record comes back writable even from a const project, which the setters below share with the
// readers.
CAllgProdaten* record(const CProjekt& project)
{
    return dynamic_cast<CAllgProdaten*>(project.getGeneralData());
}

// A field of the record, or the fallback without one.
template<class T, class Read> T readOr(const CProjekt& project, T fallback, Read read)
{
    // T is deduced from the fallback, so its type must fit the field: with 0 in place of 0.0, a
    // stored 2.5 would come back as 2.
    const CAllgProdaten* data = record(project);
    return data ? read(*data) : fallback;
}

// Keeps the low 8 bits only: 1 stays 1, while 256 would become 0.
BYTE asByte(int value)
{
    return static_cast<BYTE>(value);
}

// The stored building type is the index into this table, so the order is part of the project data;
// a new key belongs at the end. The texts are also the keys given to translateText and must match
// its entries exactly.
constexpr const char* kBuildingTypeKeys[] = {
    "Einfamilienhaus",
    "Zweifamilienhaus",
    "Dreifamilienhaus",
    "Mehrfamilienhaus",
    "Büro-/ Verwaltungsgebäude",
    "Andere Gebäude",
};

// One buffer for every answer: 259 characters and the terminator.
char16_t g_climateField[260];

} // namespace

CString CProjekt::getGeneralDataText1() const
{
    return readOr(*this, CString(), [](const CAllgProdaten& d) { return d.locationText1; });
}

int CProjekt::getGeneralDataInt1() const
{
    return readOr(*this, 0, [](const CAllgProdaten& d) { return d.locationInt1; });
}

int CProjekt::getGeneralDataInt2() const
{
    return readOr(*this, 0, [](const CAllgProdaten& d) { return d.locationInt2; });
}

double CProjekt::getGeneralDataValue1() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.locationValue1; });
}

double CProjekt::getGeneralDataValue2() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.locationValue2; });
}

void CProjekt::setGeneralDataValue1(double value)
{
    // Without a record the value is dropped and the project is not marked as modified.
    if (CAllgProdaten* data = record(*this)) {
        data->locationValue1 = value;
        setProjektModified();
    }
}

void CProjekt::setGeneralDataValue2(double value)
{
    if (CAllgProdaten* data = record(*this)) {
        data->locationValue2 = value;
        setProjektModified();
    }
}

BYTE CProjekt::getGeneralDataFlagA() const
{
    return readOr(*this, BYTE(0), [](const CAllgProdaten& d) { return asByte(d.detachedHouse); });
}

BYTE CProjekt::getGeneralDataFlagB() const
{
    return readOr(*this, BYTE(0), [](const CAllgProdaten& d) { return asByte(d.windyRegion); });
}

double CProjekt::getGeneralDataValue3() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.gdValue3; });
}

double CProjekt::getGeneralDataValue4() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.gdValue4; });
}

BYTE CProjekt::getGeneralDataFlagC() const
{
    return readOr(*this, BYTE(0), [](const CAllgProdaten& d) { return asByte(d.shelteredLocation); });
}

int CProjekt::getBuildingType() const
{
    return readOr(*this, 0, [](const CAllgProdaten& d) { return d.buildingDataInt; });
}

void CProjekt::setBuildingType(int type)
{
    // Any int is stored as it is; the range is tested in getBuildingTypeName when the value is
    // turned into a name.
    if (CAllgProdaten* data = record(*this))
        data->buildingDataInt = type;
}

CString CProjekt::getBuildingTypeName() const
{
    // A project without a record reads as type 0 and therefore gets the name of the first key, not
    // an empty text.
    const int type = getBuildingType();
    // Valid types are 0 to 5: type 2 gives "Dreifamilienhaus", while -1 and 6 give an empty text.
    // The size is cast to int so that the comparison stays signed.
    if (type < 0 || type >= static_cast<int>(std::size(kBuildingTypeKeys)))
        return CString();
    LPCTSTR name = translateText(kBuildingTypeKeys[type]);
    return CString(name ? name : u"");
}

double CProjekt::getBuildingLength() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.length; });
}

double CProjekt::getBuildingWidth() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.width; });
}

double CProjekt::getBuildingArea() const
{
    // Worked out by the record on each call, unlike length and width, which are plain fields.
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.getBuildingArea(); });
}

double CProjekt::getBuildingHeight() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.getBuildingHeight(); });
}

double CProjekt::getBuildingVolume() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.getBuildingVolume(); });
}

double CProjekt::getGroundFloorArea() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.getGroundFloorArea(); });
}

double CProjekt::getGroundFloorPerimeter() const
{
    return readOr(*this, 0.0, [](const CAllgProdaten& d) { return d.getGroundFloorPerimeter(); });
}

CString CProjekt::getCoolingZoneText1() const
{
    return readOr(*this, CString(), [](const CAllgProdaten& d) { return d.coolingZone1; });
}

CString CProjekt::getCoolingZoneText2() const
{
    return readOr(*this, CString(), [](const CAllgProdaten& d) { return d.coolingZone2; });
}

CString CProjekt::getCoolingZoneText3() const
{
    return readOr(*this, CString(), [](const CAllgProdaten& d) { return d.coolingZone3; });
}

// Picks field n, counted from 0, out of the colon-separated location record. The answer points
// into the shared buffer, so it holds only until the next call for any project; a caller that
// needs two fields must copy the first.
LPCTSTR CProjekt::getClimateField(int n) const
{
    // The views below point into this local copy, which therefore has to live until the characters
    // are copied out.
    const CString text = readOr(*this, CString(), [](const CAllgProdaten& d) { return d.locationRecord; });
    const std::u16string_view all = text.view();
    std::size_t at = 0;
    // Each round steps behind one colon. With "a:b:c" and n = 2, the start moves from 0 to 2 to 4,
    // which is "c". With too few fields it stops at the end and the answer is empty; a negative n
    // gives the first field.
    for (int i = 0; i < n && at < all.size(); ++i) {
        const std::size_t colon = all.find(u':', at);
        at = colon == std::u16string_view::npos ? all.size() : colon + 1;
    }
    // The start never exceeds the size, even after a trailing colon, so substr cannot throw.
    std::u16string_view field = all.substr(at);
    // The last field has no colon behind it; the minimum turns the "not found" value into the
    // remaining length.
    field = field.substr(0, std::min(field.find(u':'), field.size()));
    // Longer fields are cut to 259 characters to leave room for the terminator.
    const std::size_t length = std::min<std::size_t>(field.size(), std::size(g_climateField) - 1);
    std::copy_n(field.begin(), length, g_climateField);
    g_climateField[length] = u'\0';
    return g_climateField;
}

namespace {

// The room-template folder: the first room-template list among the children of type 4506
// of the variables root (the variables folder has that type too, and comes first).
CProElement* roomTemplateFolder(CProjekt& project)
{
    CProElement* vars = project.getVarsTreeItem();
    if (!vars)
        return nullptr;
    // The cast is needed beside the type test because the variables folder shares the type number.
    for (const auto& child : vars->children()) {
        if (child->getType() == PT_VARSRAUMLISTE && dynamic_cast<CVarsRaumliste*>(child.get()))
            return child.get();
    }
    return nullptr;
}

} // namespace

CString& CProjekt::appendRoomTemplateNames(CString& text)
{
    if (CProElement* folder = roomTemplateFolder(*this)) {
        // Each name is preceded by the separator, so "x" with templates A and B becomes "x|A|B". A
        // template without a name still adds its bar, which keeps the positions in step with the
        // children.
        for (const auto& child : folder->children()) {
            LPCTSTR name = child->getName();
            text += u'|';
            text += name ? name : u"";
        }
    }
    return text;
}

CProElement* CProjekt::findRoomTemplate(LPCTSTR text)
{
    CProElement* folder = roomTemplateFolder(*this);
    if (!folder)
        return nullptr;
    // Both sides are lowered so that the search ignores case; a null text is searched as an empty
    // one.
    CString wanted(text ? text : u"");
    wanted.MakeLower();
    for (const auto& child : folder->children()) {
        LPCTSTR name = child->getName();
        CString lowered(name ? name : u"");
        lowered.MakeLower();
        // Only a match at the very start counts, and the first child in folder order wins: "bad"
        // finds "Badezimmer" if that stands before "Bad". The folder keeps ownership of the
        // element returned.
        if (lowered.Find(wanted) == 0)
            return child.get();
    }
    return nullptr;
}
