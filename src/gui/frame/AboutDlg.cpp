#include "gui/frame/AboutDlg.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/Relabel.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kIdProduct = 1100;
constexpr int kIdCompany = 1102;
constexpr int kIdClose = 1;
} // namespace

CAboutDlg::CAboutDlg(const CSettings& settings, QWidget* parent) : QDialog(parent) {
    CDialogBuilder::Build(this, kTemplateId);
    setFixedSize(size());
    relabel::RelabelDialog(this, kTemplateId, settings);

    if (auto* product = CDialogBuilder::Item<QLabel>(this, kIdProduct))
        product->setText(QString::fromUtf8(settings.m_strTitle.c_str()));
    if (auto* company = CDialogBuilder::Item<QLabel>(this, kIdCompany)) {
        std::string line = settings.m_strCompany;
        if (settings.m_nLanguage != 1)
            line += ' ';
        line += settings.GetText(textid::kAboutCompanySuffix);
        company->setText(QString::fromUtf8(line.c_str()));
    }
    if (auto* close = CDialogBuilder::Item<QPushButton>(this, kIdClose))
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
}
