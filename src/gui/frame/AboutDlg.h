#pragma once

#include <QDialog>

// The About box (dialog 100): the program title, version and company lines.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    static constexpr int kTemplateId = 100;
};
