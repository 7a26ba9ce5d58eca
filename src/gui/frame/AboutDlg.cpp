/*
 * Builds the About box from its dialog template and relabels it in the language of settings. It
 * then fills the product, company and version lines from settings and the build. The platform and
 * rights lines get fixed English text only where the language file has none for them, and the
 * Close button accepts the dialog.
 */
#include "gui/frame/AboutDlg.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/Relabel.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kIdProduct = 1100;
constexpr int kIdVersion = 1101;
constexpr int kIdCompany = 1102;
constexpr int kIdRights = 1103;
constexpr int kIdPlatform = 1104;
constexpr int kIdClose = 1;
// The project's rights line where a language file gives none.
constexpr const char* kRightsLine = "Copyright (C) 2010-2026 Tessaline. All rights reserved.";
} // namespace

CAboutDlg::CAboutDlg(const CSettings& settings, QWidget* parent) : QDialog(parent) {
    CDialogBuilder::Build(this, kTemplateId);
    // The size the template produced becomes fixed, so the box cannot be resized.
    setFixedSize(size());
    relabel::RelabelDialog(this, kTemplateId, settings);

    if (auto* product = CDialogBuilder::Item<QLabel>(this, kIdProduct))
        product->setText(QString::fromUtf8(settings.m_strTitle.c_str()));
    if (auto* company = CDialogBuilder::Item<QLabel>(this, kIdCompany)) {
        std::string line = settings.m_strCompany;
        // Language 1 joins the company name and its suffix directly; every other language puts one
        // space between them.
        if (settings.m_nLanguage != 1)
            line += ' ';
        line += settings.GetText(textid::kAboutCompanySuffix);
        company->setText(QString::fromUtf8(line.c_str()));
    }
    // The version is the build's, as "tev --version" prints it: a language
    // text only words the label, it never carries a number.
    if (auto* version = CDialogBuilder::Item<QLabel>(this, kIdVersion)) {
        // The label's wording is looked up under the version control's own id; an empty or
        // all-blank text falls back to the English word.
        QString label = QString::fromUtf8(settings.GetText(kIdVersion).c_str()).trimmed();
        if (label.isEmpty())
            label = QStringLiteral("Version");
        version->setText(label + QLatin1Char(' ') + QStringLiteral(TEV_VERSION));
    }
    // Platform and rights keep whatever relabelling gave them when the language file has a text
    // for their id; only an empty text gets the English default.
    if (auto* platform = CDialogBuilder::Item<QLabel>(this, kIdPlatform))
        if (settings.GetText(kIdPlatform).empty())
            platform->setText(QStringLiteral("For Linux"));
    if (auto* rights = CDialogBuilder::Item<QLabel>(this, kIdRights))
        if (settings.GetText(kIdRights).empty())
            rights->setText(QString::fromLatin1(kRightsLine));
    if (auto* close = CDialogBuilder::Item<QPushButton>(this, kIdClose))
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
}
