#include "gui/service/AdjustCommand.h"

#include "core/codec/RadioData.h"
#include "core/document/RadioDocument.h"
#include "core/link/RadioLink.h"
#include "core/link/ServiceCommands.h"
#include "gui/service/AdjustLoginDialog.h"

#include <algorithm>

void RunAdjustCommand(QWidget* parent, RadioDocument& document, const ServiceContext& context) {
    // The session works on a copy of the tuning block; what it leaves there
    // and the Manual Tune state go into the document as service values.
    const RadioStore& store = document.Data().GetStore();
    unsigned char tuning[memmap::kTuningBytes];
    std::copy(store.tuning, store.tuning + memmap::kTuningBytes, tuning);
    RadioLink link;
    AdjustLoginDialog dialog(tuning, &link,
                             service::IsManualTuneOn(store.options[service::kManualTuneOption]),
                             context, parent);
    dialog.exec();
    const bool manualTune = dialog.ManualTune();
    document.EditServiceValues([&](CRadioData& data) {
        RadioStore& s = data.GetStore();
        std::copy(tuning, tuning + memmap::kTuningBytes, s.tuning);
        unsigned char& option = s.options[service::kManualTuneOption];
        option = service::WithManualTune(option, manualTune);
    });
}
