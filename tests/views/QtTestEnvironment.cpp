// Every widget test runs inside one application object on the offscreen platform, with no icon
// theme, so what is drawn comes from the application alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <memory>

namespace {

class QtTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kelvaro_views_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

}  // namespace
