#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "shell/AppDelegate.h"
#include "support/GeometryPrint.h"

namespace kelvaro {

// The application on the fake platform. The delegate is created by create() (or launch()), so
// a test can prepare settings, history and platform first.
class ShellFixture : public ::testing::Test {
protected:
    static ShellConfig testConfig() {
        return {"https://updates.test/version.json", "https://maker.test/our-apps/?ref=kelvaro",
                "1.2.1"};
    }

    AppDelegate& create() {
        app.reset();
        app = std::make_unique<AppDelegate>(fake.platform(), testConfig());
        return *app;
    }
    // Creates and launches the delegate, then lets the main queue run (the panel is built).
    AppDelegate& launch() {
        create().applicationDidFinishLaunching();
        fake.scheduler.runPending();
        return *app;
    }

    // A copy made in another application, picked up at the next poll.
    void copyElsewhere(const std::string& text) {
        fake.pasteboard.copyText(text);
        fake.scheduler.advance(0.5);
    }

    std::vector<std::string> clipTexts() const {
        std::vector<std::string> texts;
        for (const ClipItem& clip : app->clipStore().clips()) texts.push_back(clip.text);
        return texts;
    }

    FakeWindow* panel() { return fake.windows.fake(WindowRole::panel); }
    FakeWindow* preview() { return fake.windows.fake(WindowRole::preview); }

    FakePlatform fake;
    std::unique_ptr<AppDelegate> app;
};

}  // namespace kelvaro
