#pragma once

// View > Adjust (commandid::kViewAdjust): the service login on the record store's
// tuning block, with a link of its own that the service dialogs borrow.
// Whatever way the login ends, bit 0 of option byte 0x08A1 takes the Manual
// Tune state (inverted); its other seven bits stay.
void RunAdjustCommand();
