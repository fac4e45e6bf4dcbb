#pragma once

// Creates the six windows, hidden, in their fixed order; the first is the main window.
void createWindows();
// Destroys them again, in the reverse order.
void destroyWindows();
