#include "desktop/views/PanelView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "desktop/views/ClipListView.h"
#include "desktop/views/FilterTabBarView.h"
#include "desktop/views/PanelFooterBar.h"
#include "desktop/views/PanelSearchBar.h"
#include "desktop/views/ViewStyle.h"
#include "panel/PanelFixture.h"

namespace kelvaro {
namespace {

class PanelViewTest : public PanelFixture {
protected:
    void showPanel() {
        view = std::make_unique<PanelView>(*model);
        view->resize(360, 480);
        view->show();
        scheduler.runPending();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<PanelView> view;
};

TEST_F(PanelViewTest, FooterShowsTheModelsTextAndFollowsTheHistory) {
    addClips({"one", "two"});
    showPanel();
    EXPECT_EQ(view->footer().sizeLabel().text(), toQString(model->footer().text));
    EXPECT_EQ(view->footer().sizeLabel().toolTip(), toQString(model->footer().tooltip));
    EXPECT_TRUE(view->footer().sizeLabel().text().startsWith(QStringLiteral("2 clips")));

    addClip("three");
    EXPECT_TRUE(view->footer().sizeLabel().text().startsWith(QStringLiteral("3 clips")));
}

TEST_F(PanelViewTest, SearchFieldWritesTheQueryAndShowsItWhenClearedElsewhere) {
    addClips({"apple pie", "banana", "apple juice"});
    showPanel();
    QLineEdit& field = view->searchBar().field();
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Search..."));

    QTest::keyClicks(&field, QStringLiteral("apple"));
    EXPECT_EQ(store->panelSearch(), "apple");
    EXPECT_EQ(view->list().model()->rowCount(), 2);

    store->setPanelSearch("");
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(view->list().model()->rowCount(), 3);
}

TEST_F(PanelViewTest, ClickOnATabSwitchesIt) {
    addClips({"a", "b"});
    store->togglePin(store->clips().back().id);
    showPanel();
    FilterTabBarView& bar = view->tabBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(FilterTab::pinned).center().toPoint());
    EXPECT_EQ(store->tabDisplayed(), FilterTab::pinned);
    scheduler.advance(0.3);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::pinned);
    EXPECT_EQ(view->list().model()->rowCount(), 1);
}

TEST_F(PanelViewTest, ClickOnARowChoosesItsClip) {
    addClips({"first", "second", "third"});
    showPanel();
    ClipListView& list = view->list();
    const QRect row = list.visualRect(list.model()->index(1, 0));
    ASSERT_TRUE(row.isValid());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    scheduler.runPending();
    EXPECT_EQ(pasteboard.contents().text, std::optional<std::string>("second"));
    EXPECT_NE(std::find(host.calls().begin(), host.calls().end(), "close"), host.calls().end());
}

// "Rename..." puts a field over the row's title; typing and Return in it rename the clip, and
// that Return goes no further: nothing is pasted and the panel stays open.
TEST_F(PanelViewTest, RenameFieldEditsTheClipsName) {
    addClips({"first", "second"});
    showPanel();
    model->rowMenuChosen(1, RowMenuAction::rename);
    ClipListView& list = view->list();
    auto* field = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(1, 0)));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Name..."));
    EXPECT_FALSE(field->hasFocus());

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Notes"));
    QTest::keyClick(field, Qt::Key_Return);
    scheduler.runPending();
    QCoreApplication::processEvents();
    EXPECT_EQ(store->clips()[1].customName, std::optional<std::string>("Notes"));
    EXPECT_EQ(host.calls(), std::vector<std::string>{});
    EXPECT_EQ(list.indexWidget(list.model()->index(1, 0)), nullptr);
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0), Qt::DisplayRole).toString(),
              QStringLiteral("Notes"));
}

}  // namespace
}  // namespace kelvaro
