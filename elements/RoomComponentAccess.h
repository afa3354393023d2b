#pragma once
// What the building structure asks of a room component (CZtBauteil implements
// it). Components are the room's children of type 6, windows and doors in a
// wall the wall's children.

#include "platform/core/CString.h"

class CEinheiten;

namespace dzt {
struct SurfaceExchangeChoice;
}

namespace dzt::elements {

// Component kinds the structure elements tell apart.
enum RoomComponentKind : int {
    kKindOuterDoor = 2, // AT
    kKindOuterWall = 3, // AW
    kKindRoof = 4, // DA
    kKindInnerDoor = 6, // IT
    kKindInnerWall = 7, // IW
    kKindFloorSurface = 8, // FB
    kKindCeiling = 9, // DE
};

class RoomComponentAccess {
public:
    virtual ~RoomComponentAccess();
    virtual int componentKind() const = 0;
    // 1..8 the compass directions, 9 horizontal, 10 none, 0 not set.
    virtual int orientation() const = 0;
    virtual void setOrientation(int orientation) = 0;
    // How many of the component the room has.
    virtual double componentCount() const = 0;
    // The height as shown without unit (a variable's name when bound to one).
    virtual CString heightText() const = 0;
    // Takes the number or the variable reference.
    virtual void setHeight(const CEinheiten& height) = 0;
    // Rewrites the component by its kind with the surface exchange's choices: floor
    // surfaces with the floor part, ceilings with the ceiling part, others stay.
    virtual void exchangeSurface(const dzt::SurfaceExchangeChoice& choice) = 0;
};

} // namespace dzt::elements
