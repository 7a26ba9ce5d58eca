#pragma once

#include "gui/controls/DialogBuilder.h"

#include <QPointer>
#include <QScrollArea>

// A scrolling view holding the controls of a form template on one page: the
// controls are built at their template positions and scroll together. The view
// remembers which of its controls had the keyboard focus and gives it back
// when the view gets the focus again.
class CCustomFormView : public QScrollArea {
    Q_OBJECT

public:
    explicit CCustomFormView(int templateId, QWidget* parent = nullptr);
    ~CCustomFormView() override;

    // Builds the template's controls on the page; false when the template
    // cannot be read (the view then stays empty).
    bool Create(const CDialogBuilder::Factory& factory = {});

    virtual void OnInitialUpdate() {}

    int TemplateId() const { return m_nIdTemplate; }
    // The page that holds the controls: the "dialog" of relabelling.
    QWidget* Page() const { return m_pPage; }
    // A control of the form by id; nullptr when there is none.
    QWidget* GetDlgItem(int id) const { return CDialogBuilder::Find(m_pPage, id); }
    template <class T> T* Item(int id) const { return CDialogBuilder::Item<T>(m_pPage, id); }

    // The control that last had the focus inside the form, if it still exists.
    QWidget* SavedFocusChild() const { return m_hWndFocus.data(); }

    // The control that takes the height a taller view has beyond the
    // template's: the page grows to the view and this control's bottom keeps
    // its distance to the page's bottom.
    void SetStretchControl(int id);

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    static constexpr double kMaxFormPointSize = 9.0;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    QWidget* EndOfTabChain(bool first) const;
    void FitPageToViewport();

    int m_nIdTemplate;
    QWidget* m_pPage;
    QPointer<QWidget> m_hWndFocus;
    QPointer<QWidget> m_pStretch;
    int m_nStretchMargin = 0; // below the stretch control, at the template's size
};
