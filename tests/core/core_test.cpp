#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "core/Log.h"
#include "core/SystemMessage.h"

namespace {

struct Category {
    const QLoggingCategory& (*category)();
    const char* name;
};
const Category Categories[] = {
    {lcAudio, "verdanel.audio"}, {lcMedia, "verdanel.media"}, {lcPlayer, "verdanel.player"}};

TEST(Log, EachModuleHasACategorySilentUntilARuleTurnsItOn) {
    for (const Category& c : Categories) {
        SCOPED_TRACE(c.name);
        const QLoggingCategory& category = c.category();
        EXPECT_STREQ(category.categoryName(), c.name);
        EXPECT_FALSE(category.isDebugEnabled());
        EXPECT_FALSE(category.isInfoEnabled());
        EXPECT_FALSE(category.isWarningEnabled());
    }
    // The rules QT_LOGGING_RULES gives.
    QLoggingCategory::setFilterRules(QStringLiteral("verdanel.*=true"));
    for (const Category& c : Categories) {
        EXPECT_TRUE(c.category().isDebugEnabled()) << c.name;
        EXPECT_TRUE(c.category().isWarningEnabled()) << c.name;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("verdanel.media.warning=true"));
    EXPECT_TRUE(lcMedia().isWarningEnabled());
    EXPECT_FALSE(lcMedia().isDebugEnabled());
    EXPECT_FALSE(lcAudio().isWarningEnabled());
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lcAudio().isWarningEnabled());
}

TEST(SystemMessage, ATestsHandlerComesBeforeTheApplicationsBox) {
    QCoreApplication::setApplicationName(QStringLiteral("Verdanel"));
    QStringList shown;
    QStringList captured;
    // With neither, the message is only logged.
    showSystemMessage(QStringLiteral("nowhere"));
    setSystemMessagePresenter([&](const QString& title, const QString& text, MessageIcon icon) {
        shown << title + '|' + text + '|' + QString::number(static_cast<int>(icon));
    });
    showSystemMessage(QStringLiteral("boxed"), MessageIcon::Warning);
    setSystemMessageHandler(
        [&](const QString&, const QString& text, MessageIcon) { captured << text; });
    showSystemMessage(QStringLiteral("taken"));
    setSystemMessageHandler(nullptr);
    showSystemMessage(QStringLiteral("boxed again"), MessageIcon::Error);
    setSystemMessagePresenter(nullptr);
    EXPECT_EQ(shown, (QStringList{"Verdanel|boxed|1", "Verdanel|boxed again|2"}));
    EXPECT_EQ(captured, QStringList{"taken"});
}

}  // namespace
