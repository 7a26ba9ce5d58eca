// The desktop program's own store path keeps every byte nobody edited: files
// opened and saved, forms looked at (editors opened and left, VFOs switched)
// and one-field edits, over generated images.
#include "FormDriver.h"
#include "ImageGenerator.h"

#include "core/codec/FieldCodec.h"
#include "gui/controls/TextTable.h"
#include "gui/view/ChannelGrid.h"

#include <QTemporaryDir>
#include <algorithm>

using namespace formdriver;

namespace {

// Passed to GeneratedImages; the open-and-save test round-trips every image it returns.
constexpr int kImagesPerKind = 75;
// Control IDs passed to Click: the two VFO buttons and the BATT SAVE option.
constexpr int kVfoA = 1820, kVfoB = 1821, kBattSave = 1466;

// Builds a data file of kFileHeader zero bytes, the start overwritten with the first 41 bytes of
// the header text, then the image; returns true only if the file read back has the full length.
bool WriteDataFile(const std::string& path, const MemoryImage& image) {
    Image file(kFileHeader, 0);
    const char header[] = "PC Program for KV240. Tessaline 20100117.";
    std::copy(header, header + 41, file.begin());
    file.insert(file.end(), image.begin(), image.end());
    testsupport::WriteBytes(path, file);
    return testsupport::ReadBytes(path).size() == file.size();
}

// The image part of a saved data file.
MemoryImage SavedImage(GuiSession& s, const std::string& name) {
    // For any other length than header plus image the zeroed image is returned, so a short file
    // fails the comparison instead of being read past its end.
    MemoryImage image{};
    const Image file = testsupport::ReadBytes(s.Path(name));
    if (file.size() == kFileHeader + image.size())
        std::copy(file.begin() + kFileHeader, file.end(), image.begin());
    return image;
}

bool Save(GuiSession& s, const std::string& name) {
    // Saves through the document's own OnSaveDocument, the store path these tests cover.
    return s.app->Document()->OnSaveDocument(s.QPath(name));
}

QPoint CellCenter(CTextTable* grid, int row, int col) {
    // Rows are counted from 1 here and the model from 0, so row 2 is model row 1.
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

// A click on a cell opens its editor (or flips a flag); Escape leaves it.
void OpenAndLeave(GuiSession& s, int row, int col) {
    // Clicks the cell centre, then sends Escape to whichever widget took the focus, so the editor
    // is left without anything typed.
    CTextTable* grid = s.app->View()->ChannelGrid()->Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, row, col));
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key_Escape);
}

} // namespace

class NoEditNoChangeGuiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void openAndSaveWithoutAnEditKeepsEveryByte();
    void lookingAtTheFormChangesNothing();
    void oneOptionClickChangesOnlyItsBit();
    void gridEditsChangeOnlyTheirFields();

private:
    QTemporaryDir m_config;
};

void NoEditNoChangeGuiTest::openAndSaveWithoutAnEditKeepsEveryByte() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    // Each generated image is opened from a data file and saved unedited; the saved image must
    // equal it, and a failure names the image and the differing addresses.
    const std::vector<MemoryImage> images = testsupport::GeneratedImages(kImagesPerKind);
    for (std::size_t i = 0; i < images.size(); ++i) {
        QVERIFY(WriteDataFile(s.Path("in.dat"), images[i]));
        QVERIFY2(s.app->OpenDocumentFile(s.QPath("in.dat")), qPrintable(QString::number(i)));
        QVERIFY(Save(s, "out.dat"));
        const MemoryImage saved = SavedImage(s, "out.dat");
        QVERIFY2(saved == images[i],
                 qPrintable(QStringLiteral("image %1: %2")
                                .arg(i)
                                .arg(QString::fromStdString(
                                    testsupport::DifferingAddresses(images[i], saved)))));
    }
}

void NoEditNoChangeGuiTest::lookingAtTheFormChangesNothing() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    // Eight radio-like images, each with both VFOs and both banks in use.
    for (unsigned seed = 0; seed < 8; ++seed) {
        MemoryImage image = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, seed);
        image[memmap::kBandByte] = 2; // both VFOs and both banks
        QVERIFY(WriteDataFile(s.Path("in.dat"), image));
        QVERIFY(s.app->OpenDocumentFile(s.QPath("in.dat")));
        // B then A, so both VFO forms are shown before saving.
        Click(s, kVfoB);
        Click(s, kVfoA);
        // Row 2: every editor opened on it and left without typing.
        for (int col : {CChannelGrid::kColRx, CChannelGrid::kColTx, 3, 4, CChannelGrid::kColName})
            OpenAndLeave(s, 2, col);
        // RX FREQ and FREQSTEP entered and left.
        for (int id : {1831, 1837}) {
            Control<QLineEdit>(s, id)->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(Control<QLineEdit>(s, id), Qt::Key_Tab);
        }
        // Only editors opened and left happened, so every byte must survive the save.
        QVERIFY(Save(s, "out.dat"));
        const MemoryImage saved = SavedImage(s, "out.dat");
        QVERIFY2(saved == image,
                 qPrintable(QStringLiteral("seed %1: %2")
                                .arg(seed)
                                .arg(QString::fromStdString(
                                    testsupport::DifferingAddresses(image, saved)))));
    }
}

// SQLA 0x20 and PRIO at an empty channel have no item; a BATT SAVE click
// stores BATT SAVE alone.
void NoEditNoChangeGuiTest::oneOptionClickChangesOnlyItsBit() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    for (unsigned seed = 0; seed < 5; ++seed) {
        MemoryImage image = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, seed);
        // These three writes set up the cases named above before the image is opened.
        image[0x08AA] = 0x20;
        image[0x08A3] = 7;
        codec::Put32(&image[memmap::kChannels + 6 * memmap::kRecordSize], 0xFFFFFFFF);
        QVERIFY(WriteDataFile(s.Path("in.dat"), image));
        QVERIFY(s.app->OpenDocumentFile(s.QPath("in.dat")));
        Click(s, kBattSave);
        QVERIFY(Save(s, "out.dat"));
        const MemoryImage saved = SavedImage(s, "out.dat");
        // Every byte must match except bit 0 of 0x08A0; allowed masks that bit out of the
        // comparison at that address only.
        for (std::size_t a = 0; a < saved.size(); ++a) {
            const unsigned allowed = a == 0x08A0 ? 0x01u : 0u;
            QVERIFY2((saved[a] & ~allowed & 0xFFu) == (image[a] & ~allowed & 0xFFu),
                     qPrintable(QStringLiteral("seed %1 address %2").arg(seed).arg(a, 4, 16)));
        }
        // That bit must also flip, e.g. 0x5C is stored as 0x5D.
        QCOMPARE(saved[0x08A0] & 0x01, (image[0x08A0] & 0x01) ^ 0x01);
    }
}

void NoEditNoChangeGuiTest::gridEditsChangeOnlyTheirFields() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    MemoryImage image = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, 11);
    image[memmap::kBandByte] = 0;
    unsigned char* ch2 = &image[memmap::kChannels + 1 * memmap::kRecordSize];
    unsigned char* ch3 = &image[memmap::kChannels + 2 * memmap::kRecordSize];
    codec::Put32(ch2, 0x14501125);           // off the raster
    codec::Put32(ch2 + memmap::kRecTx, ~0u); // receive-only
    codec::Put32(ch3, ~0u);                  // empty
    codec::Put32(ch3 + memmap::kRecTx, 0x15000000);
    ch3[memmap::kRecNameFlag] = 0xFF;
    image[memmap::kNames + 2 * memmap::kNameSize] = 12; // "A..."
    QVERIFY(WriteDataFile(s.Path("in.dat"), image));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("in.dat")));
    CTextTable* grid = s.app->View()->ChannelGrid()->Grid();
    // The off-raster RX is shown with every digit: 0x14501125 reads 145.01125.
    QCOMPARE(grid->TextMatrix(2, CChannelGrid::kColRx), QStringLiteral("145.01125"));

    // Clicks the RX cell, checks that the frequency editor opened, replaces its text and commits
    // with Return.
    auto typeRx = [&](int row, const QString& text) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          CellCenter(grid, row, CChannelGrid::kColRx));
        QLineEdit* editor = s.app->View()->ChannelGrid()->FrequencyEditor();
        QVERIFY(!editor->isHidden());
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    // A receive-only channel stays receive-only; only its RX bytes change.
    typeRx(2, QStringLiteral("145.6"));
    QVERIFY(Save(s, "out.dat"));
    MemoryImage saved = SavedImage(s, "out.dat");
    // Row 2's record holds RX at 0x20 and TX at 0x24: 145.6 is stored as 0x14560000, TX stays all
    // ones, and no byte outside 0x20 to 0x23 changes.
    QCOMPARE(codec::Get32(&saved[0x20]), 0x14560000u);
    QCOMPARE(codec::Get32(&saved[0x24]), 0xFFFFFFFFu);
    for (std::size_t a = 0; a < saved.size(); ++a)
        if (a < 0x20 || a >= 0x24)
            QVERIFY2(saved[a] == image[a], qPrintable(QString::number(a, 16)));

    // An empty slot taken into use: RX, TX = RX and the name flag.
    image = saved;
    // The baseline is now the saved image with the row 2 edit; for empty row 3, 146 puts
    // 0x14600000 into both RX at 0x30 and TX at 0x34, and the name flag at 0x3E goes from 0xFF to
    // 0xFE.
    typeRx(3, QStringLiteral("146"));
    QVERIFY(Save(s, "out.dat"));
    saved = SavedImage(s, "out.dat");
    QCOMPARE(codec::Get32(&saved[0x30]), 0x14600000u);
    QCOMPARE(codec::Get32(&saved[0x34]), 0x14600000u);
    QCOMPARE(int(saved[0x3E]), 0xFE);
    // Bytes 0x30 to 0x37 and 0x3E may change; every other byte must match.
    for (std::size_t a = 0; a < saved.size(); ++a)
        if (a < 0x30 || (a >= 0x38 && a != 0x3E))
            QVERIFY2(saved[a] == image[a], qPrintable(QString::number(a, 16)));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(NoEditNoChangeGuiTest)
#include "NoEditNoChangeGuiTest.moc"
