#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// The language whose translation is installed ("de"), empty for English.
QString& installedLanguage() {
    static QString language;
    return language;
}

// As gettext does: where the messages' locale is C or POSIX, LANGUAGE counts
// for nothing and the texts stay English.
bool plainLocale() {
    QByteArray name;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty()) {
            break;
        }
    }
    // "C.UTF-8" and "POSIX@euro" are the plain locales too.
    const QByteArray language = name.split('.').first().split('@').first();
    return language.isEmpty() || language == "C" || language == "POSIX";
}

// Installs the translation `name` for `locale` from `folder`, owned by the
// application. Returns its language ("de"), empty where there is none.
QString install(QCoreApplication& app, const QLocale& locale, const QString& name,
                const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        return {};
    }
    QCoreApplication::installTranslator(translator.get());
    const QString language = translator->language().section(QLatin1Char('_'), 0, 0);
    translator.release()->setParent(&app);
    return language;
}

}  // namespace

void installTranslations(QCoreApplication& app, const QString& programFolder) {
    if (plainLocale()) {
        return;
    }
    installedLanguage() = install(app, QLocale::system(), QStringLiteral("verdanel"),
                                  programFolder + QStringLiteral("translations"));
    // Qt's own texts (the buttons of its dialogs) in the same language, not in
    // one the program does not speak.
    if (!installedLanguage().isEmpty()) {
        install(app, QLocale(installedLanguage()), QStringLiteral("qtbase"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
}

QStringList helpFileNames() {
    QStringList names;
    if (!installedLanguage().isEmpty()) {
        names << QStringLiteral("Help.%1.htm").arg(installedLanguage());
    }
    names << QStringLiteral("Help.htm");
    return names;
}
