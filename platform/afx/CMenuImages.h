#pragma once
// The small marks the class library draws in menus, combo boxes and caption
// buttons: 9 x 9 glyphs of our own, each drawn in the colour of its state,
// centred in the rectangle given. The colours are process-wide.

#include "platform/afx/CDC.h"
#include "platform/core/StateRegistration.h"

class CMenuImages {
public:
    enum IMAGES_IDS {
        IdArrowDown,
        IdArrowRight,
        IdArrowUp,
        IdArrowLeft,
        IdCheck,
        IdRadio,
        IdMinimize,
        IdMaximize,
        IdRestore,
        IdClose,
        IdMoreButtons,
        IdCount
    };
    // States 0 to 5.
    enum IMAGE_STATE { ImageBlack, ImageGray, ImageLtGray, ImageWhite, ImageDkGray, ImageBlack2, ImageStateCount };

    // Nothing for an id or state beyond the lists.
    static void Draw(CDC* pDC, IMAGES_IDS id, const CRect& rectImage, IMAGE_STATE state = ImageBlack);
    // The glyphs' size.
    static CSize Size() { return CSize(9, 9); }
    // The colour of a state; defaults: black, 128 grey, 192 grey, white, 64 grey, black.
    static void SetColor(IMAGE_STATE state, COLORREF color);
    // CLR_INVALID for a state beyond the list.
    static COLORREF GetColor(IMAGE_STATE state);
    static void CleanUp();
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kMenuImagesState;
