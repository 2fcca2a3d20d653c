#include <gtest/gtest.h>

#include "PreferencesFixture.h"

namespace kelvaro {
namespace {

class DataSettingsTest : public PreferencesFixture {
protected:
    DataSettings& data() { return model().data(); }
    std::vector<std::string> statistics() {
        std::vector<std::string> result;
        for (const DataStatistic& s : data().statistics())
            result.push_back(std::string(s.label) + " " + s.value);
        return result;
    }
    std::vector<std::string> temporaryFiles() const { return fake.files.filesUnder("/tmp"); }
};

TEST_F(DataSettingsTest, StatisticsFollowTheStore) {
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Total clips: 0", "Pinned: 0"}));
    int changes = 0;
    Subscription s = data().changed.connect([&] { ++changes; });
    addClips(12, 3);
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Total clips: 12", "Pinned: 3"}));
    EXPECT_GT(changes, 0);

    // Pinning in the panel shows at once.
    changes = 0;
    store().togglePin(store().clips().front().id);
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Total clips: 12", "Pinned: 4"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(DataSettingsTest, ClearDeletesUnpinnedClipsOnlyWhenConfirmed) {
    addClips(12, 3);
    data().requestClear();
    EXPECT_TRUE(data().showClearConfirm());
    data().answerClear(false);
    EXPECT_FALSE(data().showClearConfirm());
    EXPECT_EQ(store().clips().size(), 12u);

    data().requestClear();
    data().answerClear(true);
    EXPECT_FALSE(data().showClearConfirm());
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Total clips: 3", "Pinned: 3"}));

    // An answer without a question is ignored.
    addClips(2);
    data().answerClear(true);
    EXPECT_EQ(store().clips().size(), 5u);
}

TEST_F(DataSettingsTest, ExportCopiesTheHistoryWhereTheUserChose) {
    addClips(2);
    const std::string destination = "/home/user/Documents/history.json";
    fake.files.putFile(destination, "an older export");
    fake.fileDialogs.scriptSave(std::filesystem::path(destination));
    data().exportHistory();

    const SaveDialogRequest& request = fake.fileDialogs.saveRequests().back();
    EXPECT_EQ(request.suggestedName, "Kelvaro_export.json");
    EXPECT_EQ(request.allowedExtensions, (std::vector<std::string>{"json"}));
    // The dialog asked before replacing: the old file is replaced.
    const std::string written = fake.files.files().at(destination);
    const auto decoded = decodeHistory(written);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.clips.size(), 2u);
    EXPECT_NE(written.find('\n'), std::string::npos);  // pretty-printed
    // The temporary export holds the whole history; it does not stay behind.
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(DataSettingsTest, CancelledExportWritesNothingAndOffersTheNameEvenWhenEmpty) {
    const int writesBefore = fake.files.writeCount();
    data().exportHistory();  // an empty history, the dialog cancelled
    ASSERT_EQ(fake.fileDialogs.saveRequests().size(), 1u);
    EXPECT_EQ(fake.fileDialogs.saveRequests()[0].suggestedName, "Kelvaro_export.json");
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_EQ(fake.files.writeCount(), writesBefore);  // nothing at all
    EXPECT_TRUE(fake.alerts.shown().empty());
}

TEST_F(DataSettingsTest, AFailedExportIsReported) {
    addClips(1);
    fake.files.failWrites([](const std::filesystem::path& p) { return p.string() == "/out.json"; });
    fake.fileDialogs.scriptSave(std::filesystem::path("/out.json"));
    data().exportHistory();
    EXPECT_FALSE(fake.files.files().count("/out.json"));
    ASSERT_EQ(fake.alerts.shown().size(), 1u);
    EXPECT_EQ(fake.alerts.last()->message, "Could not export history");
    EXPECT_NE(fake.alerts.last()->informativeText.find("/out.json"), std::string::npos);
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(DataSettingsTest, ImportMergesTheChosenFile) {
    std::vector<ClipItem> clips(3);
    for (int i = 0; i < 3; ++i) clips[i].text = "imported " + std::to_string(i);
    fake.files.putFile("/home/user/old.json", encodeHistory(clips, JsonWriter::Layout::pretty));
    fake.fileDialogs.scriptOpen(std::filesystem::path("/home/user/old.json"));
    addClips(1);
    data().importHistory();
    EXPECT_EQ(fake.fileDialogs.openRequests().back().allowedExtensions,
              (std::vector<std::string>{"json"}));
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Total clips: 4", "Pinned: 0"}));
    EXPECT_TRUE(fake.alerts.shown().empty());
}

TEST_F(DataSettingsTest, UnreadableImportIsReportedAndChangesNothing) {
    addClips(2);
    fake.files.putFile("/home/user/notes.json", "{ this is not a history");
    fake.fileDialogs.scriptOpen(std::filesystem::path("/home/user/notes.json"));
    data().importHistory();
    ASSERT_EQ(fake.alerts.shown().size(), 1u);
    const AlertRequest& alert = *fake.alerts.last();
    EXPECT_EQ(alert.message, "Could not import history");
    EXPECT_EQ(alert.informativeText.rfind("The file could not be read as a Kelvaro history: ", 0),
              0u);
    EXPECT_GT(alert.informativeText.size(),
              std::string("The file could not be read as a Kelvaro history: ").size());
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(store().clips().size(), 2u);

    // A cancelled dialog imports nothing and says nothing.
    data().importHistory();
    EXPECT_EQ(fake.alerts.shown().size(), 1u);
}

}  // namespace
}  // namespace kelvaro
