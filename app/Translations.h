// The program in the user's language: its own texts and Qt's, from the .qm
// files in translations/ beside the program, chosen by the locale. The C and
// POSIX locales, and languages without a translation, keep the English texts.
#pragma once

#include <QStringList>

class QCoreApplication;

// Installs the translators for the user's language; before any text is shown.
void installTranslations(QCoreApplication& app, const QString& programFolder);

// The help documents to look for, best first: "Help.de.htm", then "Help.htm".
QStringList helpFileNames();
