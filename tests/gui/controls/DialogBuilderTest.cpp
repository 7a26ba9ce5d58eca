// Building widgets from templates: placement by dialog units and control ids.
#include "gui/controls/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QtTest>

class DialogBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void dialogUnitsFollowTheFont();
    void controlsAreTaggedPlacedAndFlagged();
    void kindsBecomeTheirWidgets();
    void factoryReplacesStandardWidgets();
    void groupBoxFrameRunsThroughItsTitle();
    void everyShippedTemplateBuilds_data();
    void everyShippedTemplateBuilds();
    void unknownTemplateBuildsNothing();
};

// ToPixels takes x, y, width and height in dialog units. A horizontal unit is a quarter of the
// average character width and a vertical unit is an eighth of the line height.
void DialogBuilderTest::dialogUnitsFollowTheFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    const QFontMetrics fm(font);
    // Four horizontal units are one average character, eight vertical units
    // one line.
    const QRect r = CDialogBuilder::ToPixels(font, 4, 8, 400, 80);
    // The average is taken over all 52 letters with integer division, so it can differ from the
    // builder's own figure by under a pixel.
    const int average = fm.horizontalAdvance(QStringLiteral(
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                        52;
    QVERIFY(qAbs(r.x() - average) <= 1);
    QCOMPARE(r.y(), fm.height());
    // 400 horizontal units are 100 average characters, so a sub-pixel difference in the average
    // can grow to about 100 pixels.
    QVERIFY(qAbs(r.width() - 100 * average) <= 100);
    QCOMPARE(r.height(), 10 * fm.height());

    // A larger font makes a larger dialog.
    QFont big = font;
    big.setPointSize(18);
    const QRect b = CDialogBuilder::ToPixels(big, 4, 8, 400, 80);
    // Doubling the point size is only required to give more than 1.5 times the size, which leaves
    // room for font rounding.
    QVERIFY(b.width() > r.width() * 3 / 2);
    QVERIFY(b.height() > r.height() * 3 / 2);
}

void DialogBuilderTest::controlsAreTaggedPlacedAndFlagged() {
    CDialogTemplate tpl;
    // The header gives the template id, width, height and caption. Each control line gives id,
    // kind, x, y, width, height, text and optional flags such as hidden or disabled.
    QVERIFY(tpl.Parse("dialog 50 200 100 \"Caption\"\n"
                      "10 label 8 16 60 8 \"Text\"\n"
                      "11 edit 100 40 50 12 \"\" hidden\n"
                      "12 button 100 70 50 14 \"Go\" disabled\n"
                      "-1 label 8 70 20 8 \"no id\"\n"));
    QWidget page;
    QVERIFY(CDialogBuilder::Build(&page, tpl));
    QCOMPARE(page.windowTitle(), QStringLiteral("Caption"));
    // The page is sized from the header's 200 by 100 dialog units.
    QCOMPARE(page.size(), CDialogBuilder::ToPixels(page.font(), 0, 0, 200, 100).size());

    QWidget* label = CDialogBuilder::Find(&page, 10);
    QVERIFY(label);
    QCOMPARE(CDialogBuilder::ControlId(label), 10);
    QCOMPARE(label->geometry(), CDialogBuilder::ToPixels(page.font(), 8, 16, 60, 8));
    QVERIFY(CDialogBuilder::Find(&page, 11)->isHidden());
    QVERIFY(!CDialogBuilder::Find(&page, 12)->isEnabled());
    QVERIFY(!CDialogBuilder::Find(&page, 12)->isHidden());
    // A control with id -1 is still built, but Find cannot reach it.
    QCOMPARE(CDialogBuilder::Find(&page, -1), nullptr);
    QCOMPARE(CDialogBuilder::Find(&page, 99), nullptr);
    // Widgets that did not come from a template control, like the page itself, report -1.
    QCOMPARE(CDialogBuilder::ControlId(&page), -1);
    // An edit keeps at least its natural height, centred on its row.
    QWidget* edit = CDialogBuilder::Find(&page, 11);
    const QRect row = CDialogBuilder::ToPixels(page.font(), 100, 40, 50, 12);
    QVERIFY(edit->height() >= row.height());
    QVERIFY(qAbs(edit->geometry().center().y() - row.center().y()) <= 1);
}

void DialogBuilderTest::kindsBecomeTheirWidgets() {
    CDialogTemplate tpl;
    // Each kind keyword maps to one Qt widget class. The password flag switches the edit's echo
    // mode, and hscroll gives a horizontal scroll bar.
    QVERIFY(tpl.Parse("dialog 51 300 200 \"Kinds\"\n"
                      "1 group 0 0 10 10 \"\"\n2 label 0 0 10 10 \"\"\n3 button 0 0 10 10 \"\"\n"
                      "4 check 0 0 10 10 \"\"\n5 radio 0 0 10 10 \"\"\n6 combo 0 0 10 10 \"\"\n"
                      "7 list 0 0 10 10 \"\"\n8 edit 0 0 10 10 \"\" password\n"
                      "9 grid 0 0 10 10 \"\"\n10 progress 0 0 10 10 \"\"\n"
                      "11 hscroll 0 0 10 10 \"\"\n"));
    QWidget page;
    QVERIFY(CDialogBuilder::Build(&page, tpl));
    QVERIFY(qobject_cast<QGroupBox*>(CDialogBuilder::Find(&page, 1)));
    QVERIFY(qobject_cast<QLabel*>(CDialogBuilder::Find(&page, 2)));
    QVERIFY(qobject_cast<QPushButton*>(CDialogBuilder::Find(&page, 3)));
    QVERIFY(qobject_cast<QCheckBox*>(CDialogBuilder::Find(&page, 4)));
    QVERIFY(qobject_cast<QRadioButton*>(CDialogBuilder::Find(&page, 5)));
    QVERIFY(qobject_cast<QComboBox*>(CDialogBuilder::Find(&page, 6)));
    QVERIFY(qobject_cast<QListWidget*>(CDialogBuilder::Find(&page, 7)));
    auto* edit = qobject_cast<QLineEdit*>(CDialogBuilder::Find(&page, 8));
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QVERIFY(qobject_cast<QTableWidget*>(CDialogBuilder::Find(&page, 9)));
    QVERIFY(qobject_cast<QProgressBar*>(CDialogBuilder::Find(&page, 10)));
    auto* scroll = qobject_cast<QScrollBar*>(CDialogBuilder::Find(&page, 11));
    QVERIFY(scroll);
    QCOMPARE(scroll->orientation(), Qt::Horizontal);
}

void DialogBuilderTest::factoryReplacesStandardWidgets() {
    CDialogTemplate tpl;
    QVERIFY(tpl.Parse("dialog 52 100 50 \"\"\n1703 grid 5 5 80 40 \"\"\n20 edit 5 5 20 12 \"\"\n"));
    QWidget page;
    QLabel* made = nullptr;
    // The factory is asked about each control. A widget it returns is used in place of the
    // standard one, and nullptr falls back to the builder's own widget for that kind.
    QVERIFY(CDialogBuilder::Build(&page, tpl,
                                  [&made](const DialogControl& c, QWidget* parent) -> QWidget* {
                                      if (c.id != 1703)
                                          return nullptr;
                                      made = new QLabel(parent);
                                      return made;
                                  }));
    QCOMPARE(CDialogBuilder::Find(&page, 1703), made);
    // A factory-made widget is still tagged with its id and placed at the template rectangle.
    QCOMPARE(made->geometry(), CDialogBuilder::ToPixels(page.font(), 5, 5, 80, 40));
    QVERIFY(qobject_cast<QLineEdit*>(CDialogBuilder::Find(&page, 20)));
}

// The template's group rectangle starts at the top of its title: the frame
// must run through the title, not below it, or the title stands outside.
void DialogBuilderTest::groupBoxFrameRunsThroughItsTitle() {
    CDialogTemplate tpl;
    QVERIFY(tpl.Parse("dialog 53 200 100 \"\"\n1 group 5 2 120 90 \"Option Function\"\n"));
    QWidget page;
    QVERIFY(CDialogBuilder::Build(&page, tpl));
    auto* group = qobject_cast<QGroupBox*>(CDialogBuilder::Find(&page, 1));
    QVERIFY(group);
    page.show();
    // The option is filled as the group box would fill it for painting, so the style computes the
    // same frame and label rectangles it draws with.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxFrame, group);
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    QVERIFY(!title.isEmpty());
    // The frame's top edge must fall strictly inside the title's vertical span, so the line passes
    // through the text.
    QVERIFY2(frame.top() > title.top() && frame.top() < title.bottom(),
             qPrintable(QStringLiteral("title %1..%2, frame from %3")
                            .arg(title.top())
                            .arg(title.bottom())
                            .arg(frame.top())));
    // The title stays inside the group's own rectangle.
    QVERIFY(group->rect().contains(title));
}

void DialogBuilderTest::everyShippedTemplateBuilds_data() {
    QTest::addColumn<int>("id");
    // These are the template ids the builder can load by number; each row loads and builds one.
    for (int id : {100, 101, 150, 155, 157, 159, 164, 166, 176, 1601})
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

void DialogBuilderTest::everyShippedTemplateBuilds() {
    QFETCH(int, id);
    CDialogTemplate tpl;
    QVERIFY(CDialogBuilder::LoadTemplate(id, tpl));
    QCOMPARE(tpl.m_nId, id);
    QWidget page;
    QVERIFY(CDialogBuilder::Build(&page, tpl));
    const QRect area(QPoint(0, 0), page.size());
    for (const DialogControl& c : tpl.m_controls) {
        // Controls with negative ids are skipped because Find cannot return them.
        if (c.id < 0)
            continue;
        QWidget* w = CDialogBuilder::Find(&page, c.id);
        QVERIFY2(w, qPrintable(QString::number(c.id)));
        // Each widget must lie fully inside the page, and it is hidden exactly when its template
        // line carries the hidden flag.
        QVERIFY2(area.contains(w->geometry()), qPrintable(QString::number(c.id)));
        QCOMPARE(w->isHidden(), c.HasFlag("hidden"));
    }
}

void DialogBuilderTest::unknownTemplateBuildsNothing() {
    QWidget page;
    // Building by an id with no template fails and adds no children to the page.
    QVERIFY(!CDialogBuilder::Build(&page, 4711));
    QVERIFY(page.children().isEmpty());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(DialogBuilderTest)
#include "DialogBuilderTest.moc"
