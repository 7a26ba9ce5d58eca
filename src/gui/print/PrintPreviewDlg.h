#pragma once

#include <QDialog>
#include <functional>

class CReportPrinter;
class CSettings;
class QAction;
class QLabel;
class QPrintPreviewWidget;

// File > Print View: the prepared report's pages as they will print, with
// page navigation, zoom, and Print, which closes the preview and runs the
// print command (set-up dialog, header title) as the menu does.
class CPrintPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // The report must be prepared for a preview; the preview paints it on
    // the printer's paper.
    CPrintPreviewDlg(CReportPrinter& printer, const CSettings& settings, QWidget* parent = nullptr);

    // Called each time a preview window shows (tests drive and close it).
    using ShownHook = std::function<void(CPrintPreviewDlg* dialog)>;
    static void SetShownHook(ShownHook hook);

    // True when the dialog was closed with its Print button.
    bool PrintRequested() const { return m_bPrintRequested; }

    QPrintPreviewWidget* Preview() const { return m_pPreview; }
    int CurrentPage() const;
    int PageCount() const;
    QAction* PrintAction() const { return m_pPrint; }
    QAction* NextAction() const { return m_pNext; }
    QAction* PreviousAction() const { return m_pPrevious; }
    QAction* ZoomInAction() const { return m_pZoomIn; }
    QAction* ZoomOutAction() const { return m_pZoomOut; }
    QAction* WholePageAction() const { return m_pWholePage; }
    QLabel* PageLabel() const { return m_pPageLabel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdatePageState();

    CReportPrinter& m_printer;
    QPrintPreviewWidget* m_pPreview = nullptr;
    QLabel* m_pPageLabel = nullptr;
    QAction* m_pPrint = nullptr;
    QAction* m_pPrevious = nullptr;
    QAction* m_pNext = nullptr;
    QAction* m_pZoomIn = nullptr;
    QAction* m_pZoomOut = nullptr;
    QAction* m_pWholePage = nullptr;
    QAction* m_pClose = nullptr;
    QString m_strPageFormat;
    bool m_bPrintRequested = false;
};
