#pragma once

// Shows the modules' system messages in a plain message box.
void installSystemMessageBox();
