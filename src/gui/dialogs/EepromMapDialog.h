#pragma once

#include "core/codec/MemoryMap.h"
#include "core/document/RadioDocument.h"

#include "gui/dialogs/ShownHookDialog.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <optional>
#include <vector>

class CTextTable;
class CSettings;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The EEPROM map (template 176): the whole memory image as a read-only
// hexadecimal table, 16 bytes a row, with the bytes that changed since the
// map was last opened in this run listed in address order and their cells in
// the change colour. Entering a cell shows its address and value; a line of
// the change list leads to its byte. Beside the hex a column shows each row's
// bytes as characters (printable ASCII, '.' for the rest).
//
// The snapshot the changes are measured against is kept in memory for the
// run: the first opening lists nothing, every opening replaces it.
class EepromMapDialog : public CShownHookDialog, private DocumentObserver {
    Q_OBJECT

public:
    // Fills the table from image, compares it with the snapshot of the last
    // opening and takes a new snapshot.
    EepromMapDialog(const MemoryImage& image, const CSettings& settings, QWidget* parent = nullptr);
    // The same on the document's image; every change of the document redraws
    // the table and lists what changed since the last opening (the first
    // opening of a run: since it opened) while the map is open.
    EepromMapDialog(RadioDocument& document, const CSettings& settings, QWidget* parent = nullptr);
    ~EepromMapDialog() override;

    // Device > E2 Map: the map of the document, modal.
    static void RunCommand(QWidget* parent, RadioDocument& document, const CSettings& settings);

    // The snapshot of this run becomes image, as if the map had been opened
    // on it; Forget drops it, as at the start of a run.
    static void TakeSnapshot(const MemoryImage& image);
    static void ForgetSnapshot();

    CTextTable* Grid() const { return m_pGrid; }
    QLabel* AddressText() const { return m_pAddress; }
    QLineEdit* ValueText() const { return m_pValue; }
    QListWidget* ChangeList() const { return m_pChanges; }
    QPushButton* CloseButton() const;

    // "$08E3:" for a byte's address; the change line "$08E3:0x12 -> 0x34".
    static QString AddressLabel(int address);
    static QString ChangeLine(int address, int oldByte, int newByte);
    // "AB.." for the bytes 0x41 0x42 0x00 0xFF.
    static QString CharacterText(const unsigned char* bytes, int count);

    static constexpr int kTemplateId = 176;
    static constexpr int kBytesPerRow = 16;
    static constexpr int kRows = memmap::kImageSize / kBytesPerRow; // data rows
    static constexpr int kCharsCol = kBytesPerRow + 1;              // the bytes as characters
    static constexpr QRgb kChangeColour = 0x7BEA32; // red 0x7B, green 0xEA, blue 0x32

private:
    void DocumentChanged(const DocumentChange& change) override;
    void Show(const MemoryImage& image);
    void SetUpGrid();
    void FillGrid(const MemoryImage& image);
    void ListChanges(const MemoryImage& image);
    void OnEnterCell();
    void WidenForCharacters();
    QFont CharacterFont() const;
    void SelectChangedByte(int line);

    RadioDocument* m_pDocument = nullptr;
    std::optional<MemoryImage> m_baseline; // the snapshot this opening compares with
    std::vector<int> m_coloured;           // addresses of the cells in the change colour
    CTextTable* m_pGrid = nullptr;
    QLabel* m_pAddress = nullptr;
    QLineEdit* m_pValue = nullptr;
    QListWidget* m_pChanges = nullptr;
    int m_nCharsWidth = 0;
    bool m_bCharsFontSet = false;
};
