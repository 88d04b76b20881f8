#include "app/review/watched_screenshot_flow.h"

#include "review_controller_fixture.h"
#include "support/file_bytes.h"
#include "support/recognized_lines.h"
#include "support/image_bytes.h"
#include "support/recording_notification_center.h"
#include "support/row_name.h"
#include "support/thread_pool_gate.h"

#include <QPainter>
#include <QTemporaryDir>

namespace velmora::test {
namespace {

const QString scannedSentence =
    QStringLiteral("Watched screenshot scanned. Review findings before sharing. The source file was not changed.");
const QString couldNotOpen = QStringLiteral("A watched screenshot could not be opened. Source files were not changed.");

// The watched-screenshot flow over the review controller with a fake engine; the files
// are real PNGs in a folder of the test's own.
class WatchedScreenshotFlowTest : public ReviewControllerTest
{
protected:
    QUrl screenshot(const QString &name, int grey = 120)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(writeBytes(path, encodedPng(plainImage(grey))));
        return QUrl::fromLocalFile(path);
    }

    /// Reads the files handed over and completes the newest scan with `count` findings.
    void finishScan(int count)
    {
        finishPoolWork();
        QList<Detection> findings;
        for (int i = 0; i < count; ++i)
            findings.append(findingOf(DetectionKind::face, QStringLiteral("Face"), 0.1 + 0.2 * i));
        engine.lastCall().finish(findings);
        drainEvents();
    }

    QStringList queuedFiles() const
    {
        QStringList names;
        for (const ReviewIntakeImage &alert : state().watchedScreenshotQueue.items)
            names.append(QFileInfo(alert.filePath.value_or(QString())).fileName());
        return names;
    }

    QTemporaryDir m_folder;
    RecordingNotificationCenter notifications;
    bool appIsActive = false;
    WatchedScreenshotFlow flow{controller.intake(), notifications, [this] { return appIsActive; }, engine.scansAtOnce};
};

TEST_F(WatchedScreenshotFlowTest, TheSamePathTwiceIsScannedOnce)
{
    const QUrl shot = screenshot(QStringLiteral("a.png"));
    flow.scanWatchedScreenshots({shot});
    flow.scanWatchedScreenshots({QUrl::fromLocalFile(m_folder.path() + QStringLiteral("/./a.png"))});
    finishPoolWork();
    EXPECT_EQ(engine.callCount(), 1);

    finishScan(1);
    EXPECT_EQ(queuedFiles(), QStringList{QStringLiteral("a.png")});
    EXPECT_TRUE(flow.scanningPaths().isEmpty());
}

TEST_F(WatchedScreenshotFlowTest, AScreenshotWithoutFindingsLeavesOnlyAHistoryRecord)
{
    const QString statusBefore = state().reviewStatusNote();
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("clean.png"))});
    finishScan(0);

    EXPECT_TRUE(state().watchedScreenshotQueue.items.isEmpty());
    EXPECT_EQ(state().reviewStatusNote(), statusBefore);
    EXPECT_FALSE(banner().text().has_value());
    EXPECT_TRUE(notifications.added.isEmpty());
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().sourceType, SafeShareSourceType::screenshotWatch);
    EXPECT_EQ(history().first().action, SafeShareAction::scan);
}

struct SentenceRow
{
    const char *name;
    int findings;
    const char *sentence;
};

class WatchedSentenceTest : public WatchedScreenshotFlowTest, public ::testing::WithParamInterface<SentenceRow>
{
};

TEST_P(WatchedSentenceTest, NothingOpenGetsTheStatusSentence)
{
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"))});
    finishScan(GetParam().findings);

    EXPECT_EQ(state().reviewStatusNote(), QString::fromUtf8(GetParam().sentence));
    EXPECT_TRUE(state().image().isNull());
    ASSERT_EQ(state().watchedScreenshotQueue.items.size(), 1);
    const ReviewIntakeImage &alert = state().watchedScreenshotQueue.items.first();
    EXPECT_EQ(alert.sourceType, SafeShareSourceType::screenshotWatch);
    EXPECT_EQ(alert.statusSentence, scannedSentence);
    EXPECT_FALSE(alert.displayLabel.has_value());
    ASSERT_TRUE(alert.plan.has_value());
    EXPECT_EQ(alert.selectedDetectionID, alert.plan->entries().first().id());
    EXPECT_EQ(history().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchedSentenceTest, ::testing::Values(
    SentenceRow{"oneLeak", 1, "Watched screenshot found 1 possible leak. Open Watched alerts to review."},
    SentenceRow{"twoLeaks", 2, "Watched screenshot found 2 possible leaks. Open Watched alerts to review."}
), rowName);

TEST_F(WatchedScreenshotFlowTest, AnImageUnderReviewIsNeverReplaced)
{
    loadScanned({findingOf(DetectionKind::email, QStringLiteral("Email"), 0.5)});
    const QImage image = state().image();
    const RedactionPlan plan = state().redactionPlan();
    const QString status = state().reviewStatusNote();

    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"))});
    finishScan(2);

    EXPECT_EQ(state().image(), image);
    EXPECT_EQ(state().redactionPlan(), plan);
    EXPECT_EQ(state().reviewStatusNote(), status);
    EXPECT_EQ(banner().text(), QStringLiteral("Watched screenshot queued"));
    EXPECT_EQ(banner().primaryAction(), CompletionBannerAction::reviewLatestWatchedScreenshot);
    EXPECT_EQ(banner().secondaryAction(), std::nullopt);
}

TEST_F(WatchedScreenshotFlowTest, TheBannerOffersTheAlertForReview)
{
    loadScanned({});
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"), 60)});
    finishScan(1);
    const int scansBefore = engine.callCount();

    controller.performBannerAction(CompletionBannerAction::reviewLatestWatchedScreenshot);
    drainScans();

    EXPECT_EQ(engine.callCount(), scansBefore);
    EXPECT_EQ(state().image().pixel(0, 0), plainImage(60).pixel(0, 0));
    EXPECT_EQ(state().redactionPlan().entries().size(), 1);
    EXPECT_EQ(state().selectedDetectionID(), state().redactionPlan().entries().first().id());
    EXPECT_EQ(state().reviewStatusNote(), scannedSentence);
    EXPECT_TRUE(state().watchedScreenshotQueue.items.isEmpty());
}

TEST_F(WatchedScreenshotFlowTest, TheChosenAlertOpensAndLeavesTheQueue)
{
    const QUrl older = screenshot(QStringLiteral("older.png"), 30);
    flow.scanWatchedScreenshots({older});
    finishScan(1);
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("newer.png"), 90)});
    finishScan(1);

    controller.openWatchedScreenshot(older.toLocalFile());
    drainScans();

    EXPECT_EQ(state().image().pixel(0, 0), plainImage(30).pixel(0, 0));
    EXPECT_EQ(queuedFiles(), QStringList{QStringLiteral("newer.png")});
}

// The file is written again under the same name, with an access key where the scanned
// image had nothing, before its alert is opened: the alert's boxes belong to the old
// pixels, so the new file is scanned before anything of it can be copied.
TEST_F(WatchedScreenshotFlowTest, AFileReplacedBeforeItsAlertOpensIsScannedAgain)
{
    const QUrl shot = screenshot(QStringLiteral("a.png"));
    flow.scanWatchedScreenshots({shot});
    finishScan(1);
    const int scansBefore = engine.callCount();

    const NormRect keyBox{0.5, 0.6, 0.4, 0.2};
    QImage replaced = plainImage(120);
    const QRect keyPixels = testing::pixelBox(keyBox, replaced.size()).toRect();
    replaced.fill(QColor(120, 120, 120));
    QPainter(&replaced).fillRect(keyPixels, Qt::red);
    ASSERT_TRUE(writeBytes(shot.toLocalFile(), encodedPng(replaced)));

    controller.openWatchedScreenshot();
    drainScans();
    ASSERT_EQ(engine.callCount(), scansBefore + 1) << "the alert's plan was laid over the new pixels";
    EXPECT_EQ(engine.lastCall().image.pixel(keyPixels.center()), qRgb(255, 0, 0));
    engine.lastCall().finish({}, {TextObservation(QStringLiteral("AKIAIOSFODNN7EXAMPLE"), keyBox, 0.95)});
    drainScans();
    controller.runShareCommand(ShareAction::copy);
    if (controller.shareGate().isShowingReviewWarning())
        controller.continuePendingShare(); // "Copy anyway": the active boxes are masked all the same
    drainScans();

    const QImage copied = QImage::fromData(clipboard.data(QStringLiteral("image/png")), "PNG");
    ASSERT_EQ(copied.size(), replaced.size());
    EXPECT_NE(copied.pixel(keyPixels.center()), qRgb(255, 0, 0)) << "the new file's key left unmasked";
}

TEST_F(WatchedScreenshotFlowTest, TheTwentyFirstAlertDropsTheOldest)
{
    for (int i = 1; i <= 21; ++i) {
        flow.scanWatchedScreenshots({screenshot(QStringLiteral("shot %1.png").arg(i))});
        finishScan(1);
    }
    ASSERT_EQ(state().watchedScreenshotQueue.items.size(), 20);
    EXPECT_EQ(queuedFiles().first(), QStringLiteral("shot 21.png"));
    EXPECT_EQ(queuedFiles().last(), QStringLiteral("shot 2.png"));
}

TEST_F(WatchedScreenshotFlowTest, AFileDeliveredAgainReplacesItsAlert)
{
    const QUrl a = screenshot(QStringLiteral("a.png"));
    flow.scanWatchedScreenshots({a});
    finishScan(1);
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("b.png"))});
    finishScan(1);
    flow.scanWatchedScreenshots({a});
    finishScan(2);

    EXPECT_EQ(queuedFiles(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    EXPECT_EQ(state().watchedScreenshotQueue.items.first().plan->entries().size(), 2);
}

TEST_F(WatchedScreenshotFlowTest, AnUnreadableFileSaysSoOnlyWhenNothingIsOpen)
{
    const QString path = m_folder.filePath(QStringLiteral("broken.png"));
    ASSERT_TRUE(writeBytes(path, "not a png"));
    flow.scanWatchedScreenshots({QUrl::fromLocalFile(path)});
    finishPoolWork();
    EXPECT_EQ(state().reviewStatusNote(), couldNotOpen);
    EXPECT_TRUE(flow.scanningPaths().isEmpty());

    loadScanned({});
    const QString status = state().reviewStatusNote();
    flow.scanWatchedScreenshots({QUrl::fromLocalFile(path)});
    finishPoolWork();
    EXPECT_EQ(state().reviewStatusNote(), status);
    EXPECT_FALSE(state().errorText().has_value());
}

TEST_F(WatchedScreenshotFlowTest, AFailedScanSaysSoWhenNothingIsOpen)
{
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"))});
    finishPoolWork();
    engine.lastCall().failText();
    engine.lastCall().finishVisual();
    drainEvents();

    EXPECT_EQ(state().reviewStatusNote(), couldNotOpen);
    EXPECT_TRUE(state().watchedScreenshotQueue.items.isEmpty());
    EXPECT_TRUE(flow.scanningPaths().isEmpty());
}

struct NotificationRow
{
    const char *name;
    bool active;
    int expectedNotifications;
};

class WatchedNotificationTest : public WatchedScreenshotFlowTest,
                                public ::testing::WithParamInterface<NotificationRow>
{
};

TEST_P(WatchedNotificationTest, NotifiesOnlyWhileVelmoraIsNotInFront)
{
    appIsActive = GetParam().active;
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("Screenshot 1.png"))});
    finishScan(3);

    ASSERT_EQ(notifications.added.size(), GetParam().expectedNotifications);
    if (GetParam().expectedNotifications == 1) {
        EXPECT_EQ(notifications.added.first().title, QStringLiteral("Sensitive data found in screenshot"));
        EXPECT_EQ(notifications.added.first().body,
                  QStringLiteral("Screenshot 1.png has 3 possible leaks. Review in Velmora before sharing."));
    }
    EXPECT_EQ(state().watchedScreenshotQueue.items.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchedNotificationTest, ::testing::Values(
    NotificationRow{"inFront", true, 0},
    NotificationRow{"inTheBackground", false, 1}
), rowName);

TEST_F(WatchedScreenshotFlowTest, DeniedPermissionStillQueuesTheAlert)
{
    notifications.permission = NotificationPermission::denied;
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"))});
    finishScan(1);

    EXPECT_TRUE(notifications.added.isEmpty());
    EXPECT_EQ(state().watchedScreenshotQueue.items.size(), 1);
}

TEST_F(WatchedScreenshotFlowTest, CancelledScansLeaveNoAlertAndNoSentence)
{
    const QString status = state().reviewStatusNote();
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"))});
    finishPoolWork();
    flow.cancelScans();
    EXPECT_TRUE(flow.scanningPaths().isEmpty());
    engine.lastCall().finish({findingOf(DetectionKind::face, QStringLiteral("Face"), 0.1)});
    drainEvents();

    EXPECT_TRUE(state().watchedScreenshotQueue.items.isEmpty());
    EXPECT_EQ(state().reviewStatusNote(), status);
    EXPECT_TRUE(notifications.added.isEmpty());
    EXPECT_TRUE(history().isEmpty());
}

// The files are read on the thread pool; these tests hold the pool until they have done
// what comes between the hand-over and the read's result.
TEST_F(WatchedScreenshotFlowTest, AScanCancelledWhileItsFileIsReadNeverStarts)
{
    const QString status = state().reviewStatusNote();
    ThreadPoolGate gate;
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"))});
    flow.cancelScans();
    gate.open();
    drainEvents();

    EXPECT_EQ(engine.callCount(), 0);
    EXPECT_TRUE(flow.scanningPaths().isEmpty());
    EXPECT_EQ(state().reviewStatusNote(), status);
}

TEST_F(WatchedScreenshotFlowTest, TheScanUsesTheDetectionSettingsOfTheFilesArrival)
{
    settings->setValue(Setting::customTermsText, QStringLiteral("Falcon"));
    ThreadPoolGate gate;
    flow.scanWatchedScreenshots({screenshot(QStringLiteral("a.png"))});
    settings->setValue(Setting::customTermsText, QStringLiteral("Osprey"));
    gate.open();
    drainEvents();

    ASSERT_EQ(engine.callCount(), 1);
    engine.lastCall().finish({}, {TextObservation(QStringLiteral("Project Falcon launch"), {0.1, 0.5, 0.6, 0.05}, 0.9)});
    drainEvents();
    ASSERT_EQ(state().watchedScreenshotQueue.items.size(), 1);
    EXPECT_EQ(state().watchedScreenshotQueue.items.first().plan->entries().first().detection.label,
              QStringLiteral("Custom term"));
}

TEST_F(WatchedScreenshotFlowTest, AFileHandedOverAgainAfterACancelIsScannedOnce)
{
    const QUrl shot = screenshot(QStringLiteral("a.png"));
    ThreadPoolGate gate;
    flow.scanWatchedScreenshots({shot});
    flow.cancelScans();
    flow.scanWatchedScreenshots({shot});
    gate.open();
    finishPoolWork(); // the new read waits for the cancelled one's slot

    EXPECT_EQ(engine.callCount(), 1);
    EXPECT_EQ(flow.scanningPaths(), QStringList{shot.toLocalFile()}) << "the cancelled read leaves the new scan alone";
    finishScan(1);
    EXPECT_EQ(queuedFiles(), QStringList{QStringLiteral("a.png")});
    EXPECT_TRUE(flow.scanningPaths().isEmpty());
}

} // namespace
} // namespace velmora::test
