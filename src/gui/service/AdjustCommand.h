#pragma once

class QWidget;
class RadioDocument;
struct ServiceContext;

// View > Adjust (commandid::kViewAdjust): the service login on the document's
// tuning block, with a link of its own that the service dialogs borrow.
// Whatever way the login ends, the tuning block the session leaves and the
// Manual Tune state (bit 0 of option byte 0x08A1, inverted; its other seven
// bits stay) go into the document, outside the edit history. context: what
// the login and its dialogs work with.
void RunAdjustCommand(QWidget* parent, RadioDocument& document, const ServiceContext& context);
