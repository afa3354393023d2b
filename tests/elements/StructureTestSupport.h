/*
 * Lets the structure tests steer what the elements under test get from their surroundings and see
 * what they asked for. A test sets the public fields of a double first, runs the code, and then
 * reads the counters and the last values recorded. The dialog double writes its answers into the
 * caller's references or returns a node, just as a user's input would arrive. The host works
 * through the current project, so it has an effect on code that never receives it as an argument.
 */
#pragma once
// Doubles and small builders for the tests of the building structure: a room
// component that answers the structure's questions, a dialog double that
// records what it was asked and answers as told, and a floor with rooms.

#include "base/services/DialogServices.h"
#include "base/units/CEinheiten.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "elements/RoomComponentAccess.h"
#include "model/element/CProElement.h"
#include "model/pronode/CProNodeBase.h"
#include "model/project/CProjekt.h"
#include "platform/afx/CHostCallback.h"

#include <string>
#include <vector>

namespace dzt::test {

// Being both an element and a RoomComponentAccess, it can hang below a room as a child and still
// be asked about its kind, orientation, count and height.
class ComponentDouble : public CProElement, public dzt::elements::RoomComponentAccess {
public:
    ComponentDouble(int kind, int orientation = 0, LPCTSTR height = u"", double count = 1)
        : CProElement(PT_RAUMBAUTEIL)
        , m_kind(kind)
        , m_orientation(orientation)
        , m_height(height)
        , m_count(count)
    {
    }
    int componentKind() const override { return m_kind; }
    int orientation() const override { return m_orientation; }
    void setOrientation(int orientation) override { m_orientation = orientation; }
    double componentCount() const override { return m_count; }
    CString heightText() const override { return m_height; }
    void setHeight(const CEinheiten& height) override
    {
        // A height given as text, such as a reference like H04, is kept word for word; a number is
        // turned into text first.
        if (height.isText()) {
            m_height = height.getText();
        } else {
            CMFtFt plain;
            // Assigning through the base copies the CEinheiten part alone, so plain stays a CMFtFt
            // and the formatting of that type is used.
            static_cast<CEinheiten&>(plain) = height;
            plain.format(m_height, 0);
        }
    }
    void exchangeSurface(const dzt::SurfaceExchangeChoice& choice) override
    {
        // The choice is recorded, not applied: a test sees how often the exchange arrived and with
        // which floor value.
        ++exchanges;
        lastFloorUValue = choice.floorUValue;
    }

    int exchanges = 0;
    CString lastFloorUValue;

private:
    int m_kind;
    int m_orientation;
    CString m_height;
    double m_count;
};

// Each dialog call is counted even when confirm is false. The call then answers like a cancelled
// dialog and leaves the caller's values as they were.
struct DialogDouble : dzt::DialogServices {
    bool runNewFloorDialog(CProElement&, int& number, CString& name, CEinheiten& storey, CEinheiten& ceiling,
        CEinheiten& sill) override
    {
        ++floorDialogs;
        // storey and sill carry the proposal in and the answer out, so the proposal has to be
        // saved before the answer overwrites it.
        offeredStorey = static_cast<double>(storey);
        offeredSill = static_cast<double>(sill);
        if (!confirm)
            return false;
        number = floorNumber;
        name = answerName;
        storey = 3.1;
        ceiling = 0.3;
        sill = 0.8;
        return true;
    }
    bool runNewApartmentDialog(CProElement&, int& number, CString& name) override
    {
        ++apartmentDialogs;
        if (!confirm)
            return false;
        // The number moves on with each confirmed call: the first apartment gets 2, the next 3. A
        // cancelled call uses up no number. floorNumber, in contrast, stays the same until a test
        // changes it.
        number = apartmentNumber++;
        name = answerName;
        return true;
    }
    CProNodeBase* runNewRoomDialog(CProElement&, bool normVariant) override
    {
        ++roomDialogs;
        lastNormVariant = normVariant;
        if (!confirm)
            return nullptr;
        // The room exists just to produce a node with number 7, a name and 4.0 by 3.0. It is gone
        // when the function returns; the node passes to the caller.
        Raum room;
        room.setNumberField(7);
        room.setName(u"Küche");
        room.length = 4.0;
        room.width = 3.0;
        return room.getProNode();
    }
    bool runSurfaceExchangeDialog(dzt::SurfaceExchangeChoice& choice) override
    {
        ++exchangeDialogs;
        if (!confirm)
            return false;
        choice.floorPart = true;
        choice.floorUValue = u"0.35";
        return true;
    }

    bool confirm = true;
    int floorNumber = 4;
    int apartmentNumber = 2;
    CString answerName;
    int floorDialogs = 0;
    int apartmentDialogs = 0;
    int roomDialogs = 0;
    int exchangeDialogs = 0;
    bool lastNormVariant = false;
    double offeredStorey = 0;
    double offeredSill = 0;
};

// A host whose product has the flags of the mask given (request 1724), installed
// on the project while it lives.
class ProductFlagsHost : public CHostCallback {
public:
    ProductFlagsHost(DWORD low, DWORD high)
        : m_low(low)
        , m_high(high)
    {
        // Installing happens on the current project and the destructor sets the host to null
        // instead of bringing back an earlier one, so two of these must not overlap.
        getCurrentProjekt()->setHostCallback(this);
    }
    ~ProductFlagsHost() override { getCurrentProjekt()->setHostCallback(nullptr); }
    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR) override
    {
        if (code != 1724)
            return 0;
        const auto low = static_cast<DWORD>(a);
        const auto high = static_cast<DWORD>(b);
        // Every requested bit has to be in the mask, in both halves. With the mask (0, 1) a
        // request for (0, 1) answers 1, one for (0, 3) answers 0, and one for (0, 0) answers 1
        // because nothing is missing.
        return (low & m_low) == low && (high & m_high) == high ? 1 : 0;
    }

private:
    DWORD m_low;
    DWORD m_high;
};

// A room with length, width and optionally its own room height (none when empty).
inline Raum* makeRoom(double length, double width)
{
    // The caller owns the room until it is added to a parent.
    auto* room = new Raum;
    room->length = length;
    room->width = width;
    return room;
}

} // namespace dzt::test
