#pragma once
// The message box's dialog: the icon of the MB_ICON bits (the system icons),
// the text, the buttons of the MB_ set with their ids and MB_DEFBUTTON's
// default, run modally over the box's owner. Installed into the message-box
// record (platform/win/MessageBox.h), so platform/win needs nothing above it.

namespace dzt::controls {

void installMessageBoxDialog();

} // namespace dzt::controls
