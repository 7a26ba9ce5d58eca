/*
 * Keeps at most one Qt translator installed: each Apply call first removes and frees the one
 * installed before, then loads and installs a new one unless language is 0. The holder is a
 * function-local static, so it is created on first use.
 */
#include "gui/app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace qttranslations {

namespace {

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool Apply(int language) {
    std::unique_ptr<QTranslator>& installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language == 0)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // qtbase_zh_CN holds the texts of QtWidgets, QtGui and QtPrintSupport.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // The holder takes the translator only after it is installed. A failed load has already
    // removed the old one, so none stays installed.
    installed = std::move(translator);
    return true;
}

} // namespace qttranslations
