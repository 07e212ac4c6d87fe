#pragma once
// Pictures of the editor's file buttons and the program icon. The desktop
// theme supplies them where it has them; otherwise small drawings of our own
// stand in, so the buttons never come out blank.
#include <QIcon>

namespace kelmo {

enum class FileButtonPicture { New, Open, Save };

QIcon fileButtonIcon(FileButtonPicture picture);

// The theme's "kelmo" icon, else the bundled resource when it is built in.
QIcon programIcon();

}  // namespace kelmo
