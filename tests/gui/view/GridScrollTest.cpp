// The channel grid's scroll bar tells which rows are in view: the thumb's
// place and length as painted, and dragging it, clicking its track and the
// wheel over the cells moving the rows to match.
#include "GridDriver.h"

#include <QStyleOptionSlider>
#include <QWheelEvent>

using namespace formdriver;
using namespace griddriver;

namespace {

// The bar's parts as its style lays them out now.
QRect Part(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// One notch of a mouse wheel over the cells: down for a negative notch.
void Wheel(GridForm& f, int notches) {
    QWidget* cells = f.grid->viewport();
    const QPoint at = f.Center(3, kColDecode);
    QWheelEvent wheel(at, cells->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cells, &wheel);
}

int Lightness(QRgb colour) {
    return QColor(colour).lightness();
}

// The run of the groove, down the bar's middle, painted darker than the track
// at the groove's ends: the thumb as a user sees it. Empty when there is none.
QRect PaintedThumb(QScrollBar* bar) {
    const QImage shot = bar->grab().toImage();
    const QRect groove = Part(bar, QStyle::SC_ScrollBarGroove);
    const int x = groove.center().x();
    const int track = std::max(Lightness(shot.pixel(x, groove.top() + 1)),
                               Lightness(shot.pixel(x, groove.bottom() - 1)));
    int top = -1, bottom = -1;
    for (int y = groove.top(); y <= groove.bottom(); ++y) {
        if (Lightness(shot.pixel(x, y)) < track - 40) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? QRect() : QRect(groove.left(), top, groove.width(), bottom - top + 1);
}

// The rows in view as a share of all rows, against the painted thumb as a
// share of the groove: the same within two pixels and a row.
void CheckThumbShowsTheRows(GridForm& f) {
    QScrollBar* bar = f.grid->verticalScrollBar();
    const QRect groove = Part(bar, QStyle::SC_ScrollBarGroove);
    const QRect thumb = PaintedThumb(bar);
    QVERIFY(thumb.isValid());
    const int rows = f.grid->rowCount();
    int shown = 0;
    for (int row = f.FirstShownRow(); row <= rows && f.IsRowShown(row); ++row)
        ++shown;
    const double perRow = double(groove.height()) / rows;
    const double top = (f.FirstShownRow() - 1) * perRow;
    QVERIFY2(std::abs(thumb.top() - groove.top() - top) <= perRow + 2,
             qPrintable(QStringLiteral("thumb at %1, rows from %2").arg(thumb.top()).arg(top)));
    QVERIFY2(std::abs(thumb.height() - shown * perRow) <= perRow + 3,
             qPrintable(QStringLiteral("thumb %1 long, %2 rows in view of %3")
                            .arg(thumb.height())
                            .arg(shown)
                            .arg(rows)));
}

} // namespace

class GridScrollTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void thumbShowsTheRowsInView_data();
    void thumbShowsTheRowsInView();
    void draggingTheThumbMovesTheRows();
    void clickingTheTrackPagesTheRows();
    void wheelOverTheCellsMovesTheRows();

private:
    QTemporaryDir m_config;
};

void GridScrollTest::thumbShowsTheRowsInView_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("position"); // 0 top, 1 middle, 2 bottom
    for (int language : {0, 1}) {
        for (int range : {0, 2}) {
            for (int position : {0, 1, 2})
                QTest::addRow("language %d, %d rows, at %d", language, range == 2 ? 49 : 99,
                              position)
                    << language << range << position;
        }
    }
}

void GridScrollTest::thumbShowsTheRowsInView() {
    QFETCH(int, language);
    QFETCH(int, range);
    QFETCH(int, position);
    std::string ini = GuiSession::ShippedIniWith("Language", std::to_string(language));
    const std::size_t at = ini.find("\nFreqRange=");
    QVERIFY(at != std::string::npos);
    ini[at + 11] = static_cast<char>('0' + range);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QScrollBar* bar = f.grid->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() * position / 2);
    CheckThumbShowsTheRows(f);
    if (position == 0) {
        // Rows from 1 in view: the thumb at the top of the groove.
        QCOMPARE(f.FirstShownRow(), 1);
        QVERIFY(PaintedThumb(bar).top() - Part(bar, QStyle::SC_ScrollBarGroove).top() <= 2);
    }
}

void GridScrollTest::draggingTheThumbMovesTheRows() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QScrollBar* bar = f.grid->verticalScrollBar();
    const QRect groove = Part(bar, QStyle::SC_ScrollBarGroove);
    const QPoint grip = Part(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(0, groove.height() / 3));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, groove.height() / 3));
    QVERIFY(bar->value() > bar->maximum() / 4);
    QCOMPARE(f.FirstShownRow(), bar->value() + 1);
    CheckThumbShowsTheRows(f);
}

void GridScrollTest::clickingTheTrackPagesTheRows() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QScrollBar* bar = f.grid->verticalScrollBar();
    const QRect below = Part(bar, QStyle::SC_ScrollBarAddPage);
    QVERIFY(below.height() > 4);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(below.center().x(), below.bottom() - 2));
    QCOMPARE(bar->value(), bar->pageStep());
    QCOMPARE(f.FirstShownRow(), bar->pageStep() + 1);
    CheckThumbShowsTheRows(f);
}

void GridScrollTest::wheelOverTheCellsMovesTheRows() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QScrollBar* bar = f.grid->verticalScrollBar();
    Wheel(f, -1);
    QVERIFY(bar->value() > 0);
    QCOMPARE(f.FirstShownRow(), bar->value() + 1);
    CheckThumbShowsTheRows(f);
    Wheel(f, 1);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(f.FirstShownRow(), 1);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(GridScrollTest)
#include "GridScrollTest.moc"
