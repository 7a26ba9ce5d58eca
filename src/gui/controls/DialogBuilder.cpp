#include "gui/controls/DialogBuilder.h"

#include "gui/controls/DropDownList.h"
#include "gui/controls/Icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>
#include <optional>

// Resources of a static library are registered by hand, outside any namespace.
static void InitTevResources() {
    Q_INIT_RESOURCE(tev);
}

namespace {

// The program's folders for templates on disk; none until the application
// names them.
std::optional<datapaths::Locations>& DataLocations() {
    static std::optional<datapaths::Locations> where;
    return where;
}

// A static text that keeps to its template rectangle: a caption wider than
// the rectangle (a long translation) is drawn in a smaller font, and wrapped
// when even that is not enough, instead of being cut off.
class CStaticText : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect area = contentsRect();
        const QString caption = text();
        QFont font = this->font();
        if (caption.isEmpty() || QFontMetrics(font).horizontalAdvance(caption) <= area.width()) {
            QLabel::paintEvent(event);
            return;
        }
        const qreal base = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
        const int flags = static_cast<int>(alignment()) | Qt::TextShowMnemonic;
        for (qreal scale = 0.95; scale >= 0.7; scale -= 0.05) {
            font.setPointSizeF(base * scale);
            if (QFontMetrics(font).horizontalAdvance(caption) <= area.width())
                break;
        }
        QPainter painter(this);
        painter.setFont(font);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        const bool fits = QFontMetrics(font).horizontalAdvance(caption) <= area.width();
        painter.drawText(area, flags | (fits ? 0 : Qt::TextWordWrap), caption);
    }
};

struct DialogUnits {
    int avgWidth;   // average character width in pixels
    int charHeight; // character height in pixels
};

DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics fm(font);
    // The average width over both alphabets, rounded as dialog units are.
    const int extent = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits units{(extent / 26 + 1) / 2, fm.height()};
    if (units.avgWidth < 1)
        units.avgWidth = 1;
    if (units.charHeight < 1)
        units.charHeight = 1;
    return units;
}

const char* const kGroupBoxStyle =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 6px; padding: 0 2px; }";

int Scale(int value, int pixels, int units) {
    return (value * pixels + units / 2) / units;
}

QWidget* CreateStandard(const DialogControl& c, QWidget* parent) {
    const QString caption = QString::fromUtf8(c.caption.c_str());
    switch (c.kind) {
    case ControlKind::Group: {
        auto* group = new QGroupBox(caption, parent);
        // The template's rectangle starts at the top of the title, and the
        // frame runs through the title's middle, as the controls inside expect;
        // a style that puts the frame below the title leaves the title outside.
        group->setStyleSheet(QString::fromLatin1(kGroupBoxStyle));
        return group;
    }
    case ControlKind::Label: {
        auto* label = new CStaticText(caption, parent);
        Qt::Alignment align = Qt::AlignVCenter;
        align |= c.HasFlag("center")  ? Qt::AlignHCenter
                 : c.HasFlag("right") ? Qt::AlignRight
                                      : Qt::AlignLeft;
        label->setAlignment(align);
        return label;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(caption, parent);
        if (c.HasFlag("default"))
            button->setDefault(true);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Check:
        return new QCheckBox(caption, parent);
    case ControlKind::Radio:
        return new QRadioButton(caption, parent);
    case ControlKind::Combo: {
        auto* combo = new QComboBox(parent);
        DropDownList::Limit(combo);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(1);
        return combo;
    }
    case ControlKind::List: {
        auto* list = new QListWidget(parent);
        if (c.HasFlag("sort"))
            list->setSortingEnabled(true);
        return list;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(caption, parent);
        if (c.HasFlag("password"))
            edit->setEchoMode(QLineEdit::Password);
        if (c.HasFlag("readonly"))
            edit->setReadOnly(true);
        return edit;
    }
    case ControlKind::Grid:
        return new QTableWidget(parent);
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::HScroll:
        return new QScrollBar(Qt::Horizontal, parent);
    case ControlKind::Spin:
        // The up-down arrows beside a numeric field.
        return new QScrollBar(Qt::Vertical, parent);
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    }
    return nullptr;
}

// Keeps a widget's natural height when the template gives it less, centred on
// the template's row, so lists and check boxes line up with their labels.
QRect FitHeight(QWidget* w, const DialogControl& c, QRect rect) {
    switch (c.kind) {
    case ControlKind::Combo:
    case ControlKind::Edit:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Button: {
        const int natural = w->sizeHint().height();
        if (natural > rect.height()) {
            const int centre = rect.center().y();
            rect.setHeight(natural);
            rect.moveTop(centre - natural / 2);
        }
        return rect;
    }
    default:
        return rect;
    }
}

} // namespace

void CDialogBuilder::SetDataLocations(const datapaths::Locations& where) {
    DataLocations() = where;
}

bool CDialogBuilder::LoadTemplate(int id, CDialogTemplate& tpl) {
    // The data folder's template (or the settings folder's own copy) first;
    // one that is missing or does not parse gives way to the built-in one.
    const std::string name = "templates/" + std::to_string(id) + ".dlg";
    const std::optional<datapaths::Locations>& where = DataLocations();
    QFile onDisk(where ? QString::fromStdString(datapaths::FindDataFile(*where, name)) : QString());
    if (where && onDisk.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = onDisk.readAll();
        CDialogTemplate parsed;
        if (parsed.Parse(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
            tpl = parsed;
            return true;
        }
    }
    InitTevResources();
    QFile file(QStringLiteral(":/templates/%1.dlg").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return tpl.Parse(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QRect CDialogBuilder::ToPixels(const QFont& font, int x, int y, int width, int height) {
    const DialogUnits u = UnitsOf(font);
    return QRect(Scale(x, u.avgWidth, 4), Scale(y, u.charHeight, 8), Scale(width, u.avgWidth, 4),
                 Scale(height, u.charHeight, 8));
}

bool CDialogBuilder::Build(QWidget* page, const CDialogTemplate& tpl, const Factory& factory) {
    if (!page || tpl.m_controls.empty())
        return false;
    const QFont font = page->font();
    for (const DialogControl& c : tpl.m_controls) {
        QWidget* w = factory ? factory(c, page) : nullptr;
        if (!w)
            w = CreateStandard(c, page);
        if (!w)
            continue;
        if (w->parentWidget() != page)
            w->setParent(page);
        w->setProperty(kIdProperty, c.id);
        if (c.id >= 0)
            w->setObjectName(QStringLiteral("ctrl%1").arg(c.id));
        if (c.kind == ControlKind::Icon)
            static_cast<QLabel*>(w)->setPixmap(icons::AppIcon().pixmap(
                ToPixels(font, 0, 0, c.width, c.height).size().boundedTo(QSize(32, 32))));
        w->setGeometry(FitHeight(w, c, ToPixels(font, c.x, c.y, c.width, c.height)));
        if (c.HasFlag("disabled"))
            w->setEnabled(false);
        if (c.HasFlag("hidden"))
            w->hide();
        else
            w->show();
    }
    const QRect size = ToPixels(font, 0, 0, tpl.m_nWidth, tpl.m_nHeight);
    page->setMinimumSize(size.size());
    page->resize(size.size());
    page->setWindowTitle(QString::fromUtf8(tpl.m_strCaption.c_str()));
    page->setProperty(kTemplateProperty, tpl.m_nId);
    return true;
}

bool CDialogBuilder::Build(QWidget* page, int templateId, const Factory& factory) {
    CDialogTemplate tpl;
    return LoadTemplate(templateId, tpl) && Build(page, tpl, factory);
}

QWidget* CDialogBuilder::Find(const QWidget* page, int id) {
    if (!page || id < 0)
        return nullptr;
    for (QObject* child : page->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && ControlId(w) == id)
            return w;
    }
    return nullptr;
}

int CDialogBuilder::ControlId(const QWidget* widget) {
    if (!widget)
        return -1;
    bool ok = false;
    const int id = widget->property(kIdProperty).toInt(&ok);
    return ok ? id : -1;
}
