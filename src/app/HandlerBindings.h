#pragma once
// Which handler of the window each menu item, button and choice runs.

namespace kelmo {

class THauptformular;

// Binds the menu items, the editor page's buttons and signals and the
// Adjustments page's choices to the window's handlers of their names.
void bindHandlers(THauptformular& window);

}  // namespace kelmo
