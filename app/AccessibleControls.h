#pragma once

// Makes the window's skinned buttons, check boxes and radio buttons answer a
// screen reader's every action (press, toggle) with a click, so that the
// action runs the control's handler as a mouse click does; and gives the
// main window the role of a frame. Safe to call more than once.
void installAccessibleControls();
