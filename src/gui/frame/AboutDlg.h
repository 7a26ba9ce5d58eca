#pragma once

#include <QDialog>

class CSettings;

// The About box (dialog 100): the program title, version and company lines,
// in the language of settings.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(const CSettings& settings, QWidget* parent = nullptr);

    static constexpr int kTemplateId = 100;
};
