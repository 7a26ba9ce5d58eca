#include "gui/service/AdjustCommand.h"

#include "core/codec/RadioData.h"
#include "core/link/RadioLink.h"
#include "core/link/ServiceCommands.h"
#include "gui/app/TEVApp.h"
#include "gui/frame/MainFrame.h"
#include "gui/service/AdjustLoginDialog.h"

void RunAdjustCommand() {
    CTEVApp* app = CTEVApp::Get();
    if (!app || !app->GetRadioData())
        return;
    // The login changes only the tuning block and bit 0 of 0x08A1, which
    // the form does not show: nothing of the form is stored here.
    RadioStore& store = app->GetRadioData()->GetStore();
    unsigned char& option = store.options[service::kManualTuneOption];
    RadioLink link;
    AdjustLoginDialog dialog(store.tuning, &link, service::IsManualTuneOn(option),
                             app->MainFrame());
    dialog.exec();
    option = service::WithManualTune(option, dialog.ManualTune());
}
