#pragma once

#include <QCheckBox>
#include <QSignalBlocker>

#include <utility>

// Sets a check box in code and runs its change handler as part of the caller,
// so that an error raised by the change ends the caller too, rather than being
// reported apart while the caller runs on. Setting the state it already has
// runs nothing.
template <typename Change>
void setCheckedInCode(QCheckBox* box, bool checked, Change&& change) {
    if (box->isChecked() == checked) {
        return;
    }
    {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    std::forward<Change>(change)();
}
