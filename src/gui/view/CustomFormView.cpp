#include "gui/view/CustomFormView.h"

#include <QApplication>
#include <QFocusEvent>
#include <algorithm>

CCustomFormView::CCustomFormView(int templateId, QWidget* parent)
    : QScrollArea(parent), m_nIdTemplate(templateId), m_pPage(new QWidget) {
    m_pPage->setObjectName(QStringLiteral("FormPage"));
    // The form is laid out in units of its font: a desktop font larger than
    // this would make it wider than a 1280-pixel screen.
    QFont font = m_pPage->font();
    if (font.pointSizeF() > kMaxFormPointSize)
        font.setPointSizeF(kMaxFormPointSize);
    m_pPage->setFont(font);
    // A click on the form's background takes the focus from an open editor,
    // which commits it.
    m_pPage->setFocusPolicy(Qt::ClickFocus);
    setFocusPolicy(Qt::StrongFocus);
    setWidgetResizable(false);
    // On a screen larger than the form it stands in the middle.
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    connect(qApp, &QApplication::focusChanged, this, &CCustomFormView::OnFocusChanged);
}

CCustomFormView::~CCustomFormView() = default;

bool CCustomFormView::Create(const CDialogBuilder::Factory& factory) {
    if (!CDialogBuilder::Build(m_pPage, m_nIdTemplate, factory))
        return false;
    setWidget(m_pPage);
    return true;
}

void CCustomFormView::SetStretchControl(int id) {
    m_pStretch = GetDlgItem(id);
    if (m_pStretch)
        m_nStretchMargin = m_pPage->minimumHeight() - m_pStretch->geometry().bottom() - 1;
    FitPageToViewport();
}

// The page is never lower than the view shows, so a tall window has no empty
// strip below the form; it keeps the template's size as its least.
void CCustomFormView::FitPageToViewport() {
    const int height = std::max(m_pPage->minimumHeight(), viewport()->height());
    if (m_pPage->height() != height)
        m_pPage->resize(m_pPage->width(), height);
    if (m_pStretch) {
        const int stretchHeight = height - m_nStretchMargin - m_pStretch->y();
        if (stretchHeight > 0 && stretchHeight != m_pStretch->height())
            m_pStretch->resize(m_pStretch->width(), stretchHeight);
    }
}

bool CCustomFormView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        FitPageToViewport();
    return QScrollArea::viewportEvent(event);
}

void CCustomFormView::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
    if (now && now != m_pPage && m_pPage->isAncestorOf(now))
        m_hWndFocus = now;
}

// The form's controls in tab order, as far as Tab can reach them now.
QWidget* CCustomFormView::EndOfTabChain(bool first) const {
    QWidget* found = nullptr;
    for (QWidget* w = m_pPage->nextInFocusChain(); w && w != m_pPage; w = w->nextInFocusChain()) {
        if (!m_pPage->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_pPage) && w->isEnabled() &&
            !w->focusProxy()) {
            found = w;
            if (first)
                break;
        }
    }
    return found;
}

void CCustomFormView::focusInEvent(QFocusEvent* event) {
    // Tab past the form's last control (or Shift+Tab before its first) comes
    // round through the view: go on to the other end of the form rather than
    // back to the control the key just left.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        if (QWidget* next = EndOfTabChain(reason == Qt::TabFocusReason)) {
            next->setFocus(reason);
            return;
        }
    }
    QWidget* saved = m_hWndFocus.data();
    if (saved && m_pPage->isAncestorOf(saved) && saved->isVisible() && saved->isEnabled()) {
        saved->setFocus(event->reason());
        return;
    }
    m_hWndFocus.clear();
    QScrollArea::focusInEvent(event);
}
