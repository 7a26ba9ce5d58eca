#pragma once

#include <string>

class CTEVView;
class QWidget;
struct DialogControl;

// The option controls of form 101 (groups Option Function, SCAN, ANI and VOX).
// Every check box and list is bound to its option field through the codec's
// option table; the ANI ID list is the one control outside it, since its two
// digits live in bytes of their own.
class COptionPanel {
public:
    explicit COptionPanel(CTEVView& view);

    // The PRIO list as a combo box that rebuilds itself before it drops down;
    // nullptr for every other control.
    static QWidget* CreateControl(const DialogControl& control, QWidget* parent);

    // First initial update: the ID list "01" to "80"; then, the form's last
    // set-up step, every list of the form as wide as its items need.
    void SetUp();
    // View model into the controls, then the enable rules and the PRIO list.
    void Refresh();
    // Every control into the view model, disabled and hidden ones included.
    void Store();
    // PRIO SCAN and ANI clicks enable the lists that depend on them.
    void OnButton(int id);

    // The numbers of the channels with an RX frequency in the record store, in
    // channel order; the selected number stays selected when it is still there.
    void RebuildPrioList();

    static constexpr int kIdPrioScan = 1341;
    static constexpr int kIdPrio = 1336;
    static constexpr int kIdAni = 1478;
    static constexpr int kIdAniGroup = 1253;
    static constexpr int kIdAniId = 1255;
    static constexpr int kAniIdCount = 80;

private:
    void OnPrioDropDown();
    void EnableDependents();
    // A channel number is selected only by its exact text: a prefix search for
    // "1" would pick channel 10 when channel 1 is empty.
    void SelectPrio(const std::string& text);

    CTEVView& m_view;
};
