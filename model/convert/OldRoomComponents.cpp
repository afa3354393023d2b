// The old room components. Codes and compass orientations are translated, old
// R-values of components against the ground become U-values, windows, doors
// and walls get their defaults, and a window or door waits on a pending list
// for the main component after it.

#include "model/convert/OldRoomComponents.h"

#include "model/convert/OldProjectConverter.h"
#include "model/pronode/AttValueCodec.h"

#include <memory>
#include <string_view>
#include <vector>

namespace dzt::model::convert {

namespace {

bool startsWith(std::u16string_view text, std::u16string_view head)
{
    return text.substr(0, head.size()) == head;
}

// The first two characters compared without case.
bool leadIs(std::u16string_view code, std::u16string_view head)
{
    return sameNameIgnoringCase(code.substr(0, 2), head);
}

// An old R-value of a component against the ground as a U-value; a variable
// reference or a missing value gives the fixed 0.80 the closing message names.
CString groundValue(double resistance)
{
    if (resistance == 0)
        return CString(u"0.80");
    CString text;
    text.Format(u"%.2f", 1 / resistance);
    return text;
}

struct Defaults {
    const char16_t* a = u"";
    const char16_t* b = u"";
    const char16_t* c = u"";
    const char16_t* d = u"";
};

Defaults defaultsOf(std::u16string_view code)
{
    for (const char16_t* opening : { u"IF", u"IT", u"AF", u"AT" }) {
        if (code == opening)
            return { u"90", u"0.80", u"0.5", u"80" };
    }
    for (const char16_t* wall : { u"AW", u"ERW", u"ERWU", u"IW" }) {
        if (code == wall)
            return { u"90" };
    }
    return {};
}

// Ground components face up, inner ones north; then the compass text becomes
// its direction number, any other text stays.
CString orientationOf(std::u16string_view code, const CString& given)
{
    CString orientation = given;
    if (leadIs(code, u"ER") || leadIs(code, u"DE") || leadIs(code, u"DA"))
        orientation = u"H";
    else if (leadIs(code, u"IW") || leadIs(code, u"IT") || leadIs(code, u"IF"))
        orientation = u"N";
    struct Direction {
        const char16_t* compass;
        const char16_t* number;
    };
    static constexpr Direction kDirections[] = { { u"N", u"1" }, { u"NO", u"2" }, { u"O", u"3" }, { u"SO", u"4" },
        { u"S", u"5" }, { u"SW", u"6" }, { u"W", u"7" }, { u"NW", u"8" }, { u"H", u"9" } };
    for (const Direction& direction : kDirections) {
        if (orientation.view() == direction.compass)
            return CString(direction.number);
    }
    return orientation;
}

struct Made {
    CString code;
    CString kind;
    CString uValue;
    CString perimeter;
    bool dropF16 = false;
};

// Code, kind field and ground values, tested in this order so that "ERWU" is
// not taken for "ERW" nor "ERW" for "ER".
Made codeAndKind(const OldFields& f, const CString& uValue)
{
    const std::u16string_view code = f.text(1).view();
    Made made { f.text(1), CString(), uValue, CString(), false };
    const double x = oldNumber(uValue.view());
    if (startsWith(code, u"ERWU") || startsWith(code, u"ERW")) {
        made.code = u"AW";
        made.kind = u"2";
        made.uValue = groundValue(x);
        made.dropF16 = startsWith(code, u"ERWU") && x != 0;
    } else if (startsWith(code, u"ER")) {
        made.code = u"FB";
        made.kind = u"2";
        made.uValue = groundValue(x);
        made.perimeter.Format(u"%.2f", 2 * f.number(4) + 2 * f.number(5));
    } else {
        for (const char16_t* inner : { u"IW", u"IT", u"IF", u"FB", u"DE" }) {
            if (startsWith(code, inner)) {
                made.kind = f.text(2).view() == u"a" ? u"1" : u"3";
                break;
            }
        }
    }
    return made;
}

void addText(const CString& text)
{
    attValueAddText(text.GetString());
}

std::unique_ptr<CProNodeBase> convertLine(const OldFields& f)
{
    CString uValue = f.text(8);
    convertVariableReference(uValue);
    const Made made = codeAndKind(f, uValue);
    const Defaults defaults = defaultsOf(f.text(1).view());
    auto component = std::make_unique<CProNodeBase>(u"Raumbauteil");

    attValueBegin();
    addText(made.code);
    addText(orientationOf(f.text(1).view(), f.text(2)));
    addFieldRange(f, 3, 6);
    attValueAddInt(0);
    addText(made.uValue);
    attValueAddText(defaults.a);
    attValueAddText(defaults.b);
    addFields(f, { 0, 0, 0 });
    attValueAddText(defaults.c);
    attValueAddText(defaults.d);
    addText(made.kind);
    appendComposed(*component, u"GD");

    // The third field is the fixed thermal-bridge surcharge of 0.05 W/m²K.
    attValueBegin();
    attValueAddText(u"");
    addText(made.perimeter);
    attValueAddText(u"0.05");
    addFields(f, { 9, 0, 14 });
    appendComposed(*component, u"HLRbtZusatzdaten");

    attValueBegin();
    addFields(f, { 9, 18, 15 });
    if (made.dropF16)
        attValueAddText(u"");
    else
        addFields(f, { 16 });
    addFields(f, { 19, 20, 17, 14 });
    appendComposed(*component, u"HLRaumbauteilDatenSNIP");
    return component;
}

} // namespace

bool convertOldRoomComponents(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // Windows and doors wait here for the main component after them; those
    // still waiting at the end have none and are dropped.
    std::vector<std::unique_ptr<CProNodeBase>> pending;
    for (CProAttBase* line : oldLines(oldNode)) {
        if (!isLineNamed(*line, u"KOPFDATEN"))
            continue;
        const OldFields f = fieldsOf(*line);
        oldNode.removeAttribute(line);
        // Roller-shutter boxes and permanent ventilators are not taken over.
        const std::u16string_view code = f.text(1).view();
        if (startsWith(code, u"RO") || startsWith(code, u"PE"))
            continue;
        std::unique_ptr<CProNodeBase> component = convertLine(f);
        if (f.integer(7) != 0) {
            pending.push_back(std::move(component));
            continue;
        }
        for (std::unique_ptr<CProNodeBase>& waiting : pending)
            component->addChild(waiting.release());
        pending.clear();
        newNode->addChild(component.release());
    }
    return true;
}

} // namespace dzt::model::convert
