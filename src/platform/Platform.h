#pragma once

#include "platform/Alerts.h"
#include "platform/Appearance.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Hotkeys.h"
#include "platform/Http.h"
#include "platform/KeyEvents.h"
#include "platform/LoginItem.h"
#include "platform/Pasteboard.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/Sounds.h"
#include "platform/StatusItem.h"
#include "platform/TextMeasurer.h"
#include "platform/UserDefaults.h"
#include "platform/Windows.h"
#include "platform/Workspace.h"

namespace kelvaro {

// Every port, as the composition root hands them to the application: the desktop backend's
// implementations in the tray application, the fakes in tests. The ports outlive everything
// built on them.
struct Platform {
    Scheduler& scheduler;
    Pasteboard& pasteboard;
    Workspace& workspace;
    UserDefaults& userDefaults;
    Files& files;
    Hotkeys& hotkeys;
    KeyEvents& keyEvents;
    Sounds& sounds;
    Http& http;
    StatusItem& statusItem;
    Windows& windows;
    Screens& screens;
    TextMeasurer& textMeasurer;
    Alerts& alerts;
    Appearance& appearance;
    Application& application;
    FileDialogs& fileDialogs;
    LoginItem& loginItem;
};

}  // namespace kelvaro
