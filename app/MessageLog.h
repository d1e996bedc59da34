#pragma once

#include <QString>

// Runs of the whole program under test read its messages from a file instead
// of answering message boxes: with VERDANEL_MESSAGE_LOG naming a file, every
// message is appended there as one line and counts as answered with OK.
//   player<TAB>title<TAB>text               the player's own message box
//   system<TAB>icon<TAB>title<TAB>text      the plain system message box
// A line feed in a text is written as "\n".
void logMessagesFromEnvironment();
