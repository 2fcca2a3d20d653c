#pragma once

#include "platform/Platform.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeAppearance.h"
#include "platform/fake/FakeApplication.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeHotkeys.h"
#include "platform/fake/FakeHttp.h"
#include "platform/fake/FakeJournal.h"
#include "platform/fake/FakeKeyEvents.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeSounds.h"
#include "platform/fake/FakeStatusItem.h"
#include "platform/fake/FakeTextMeasurer.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWindows.h"
#include "platform/fake/FakeWorkspace.h"

namespace kelvaro {

// Every fake port in one object, for tests of the whole application. The fakes that act write to
// one shared journal, so that a test can read the order of calls across ports.
class FakePlatform {
public:
    FakePlatform() {
        workspace.setJournal(&journal);
        hotkeys.setJournal(&journal);
        keyEvents.setJournal(&journal);
        sounds.setJournal(&journal);
        http.setJournal(&journal);
        statusItem.setJournal(&journal);
        windows.setJournal(&journal);
        alerts.setJournal(&journal);
        appearance.setJournal(&journal);
        application.setJournal(&journal);
        fileDialogs.setJournal(&journal);
        loginItem.setJournal(&journal);
    }
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    Platform platform() {
        return Platform{scheduler,    pasteboard, workspace,  userDefaults, files,       hotkeys,
                        keyEvents,    sounds,     http,       statusItem,   windows,     screens,
                        textMeasurer, alerts,     appearance, application,  fileDialogs, loginItem};
    }

    FakeJournal journal;
    FakeScheduler scheduler;
    FakePasteboard pasteboard{scheduler};
    FakeWorkspace workspace;
    FakeUserDefaults userDefaults;
    FakeFiles files;
    FakeHotkeys hotkeys;
    FakeKeyEvents keyEvents{scheduler};
    FakeSounds sounds;
    FakeHttp http;
    FakeStatusItem statusItem;
    FakeWindows windows;
    FakeScreens screens;
    FakeTextMeasurer textMeasurer;
    FakeAlerts alerts;
    FakeAppearance appearance;
    FakeApplication application;
    FakeFileDialogs fileDialogs;
    FakeLoginItem loginItem;
};

}  // namespace kelvaro
