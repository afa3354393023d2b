#pragma once
// The ASCII data interface's values of the room-component kinds and
// orientations: the type, class and text a kind is written with and the
// value of an orientation.

namespace dzt::elements {

// Kind 1..13; 0 for any other kind.
int asciiKindType(int kind);
// Kind 1..13; 0 for any other kind.
int asciiKindClass(int kind);
// The key text of the kind ("Aussenwand"); empty for kinds without one.
const char* asciiKindText(int kind);
// Orientation 0..9; 0 for others (10, a nested component's, takes its wall's).
int asciiOrientationValue(int orientation);

} // namespace dzt::elements
