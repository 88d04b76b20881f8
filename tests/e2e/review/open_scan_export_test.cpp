#include "core/analysis/scan/scan_pipeline.h"
#include "app/review/review_fixture.h"

#include "support/event_loop.h"
#include "support/file_bytes.h"
#include "support/image_fixtures.h"
#include "support/metadata_chunks.h"

#include <QCryptographicHash>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 160;

// One line of the generated screenshot: its text, where it was drawn (top-left pixel
// space) and the recogniser's line for it.
struct DrawnLine
{
    QString text;
    QRect pixelBox;
    QString secret; ///< The part that must come out filled.
};

// From opening a screenshot file to a cleaned file on disk, with the real engine: the
// open panel, the scan (text recognition, visual detection, the sensitive-text pass and
// the plan), the review gate, the export.
class OpenScanExport : public ::testing::Test, protected ReviewServicesOver<ScanPipeline, FakeClipboard>
{
protected:
    OpenScanExport()
    {
        QImage screenshot(kWidth, kHeight, QImage::Format_RGB32);
        screenshot.fill(Qt::white);
        screenshot.setText(QStringLiteral("Comment"), QStringLiteral("taken on the build machine"));
        QFont font = testing::installedFont(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(22);
        const QFontMetrics metrics(font);
        QPainter painter(&screenshot);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QStringList texts{QStringLiteral("Contact: jane.doe@example.com"),
                                QStringLiteral("AWS key AKIAIOSFODNN7EXAMPLE in prod")};
        const QStringList secrets{QStringLiteral("jane.doe@example.com"), QStringLiteral("AKIAIOSFODNN7EXAMPLE")};
        for (int i = 0; i < texts.size(); ++i) {
            const QRect box(40, 30 + i * 60, metrics.horizontalAdvance(texts.at(i)), metrics.height());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, texts.at(i));
            m_lines.append({texts.at(i), box, secrets.at(i)});
        }
        painter.end();
        m_sourcePath = m_dir.filePath(QStringLiteral("Build log.png"));
        EXPECT_TRUE(screenshot.save(m_sourcePath, "PNG"));
        m_sourceBytes = fileBytes(m_sourcePath);
    }

    /// The pixel columns of `part` within its line: the font is monospaced, so every
    /// character has a cell of the same width.
    static QRect partRect(const DrawnLine &line, const QString &part)
    {
        const double cell = double(line.pixelBox.width()) / line.text.size();
        const qsizetype start = line.text.indexOf(part);
        const int left = line.pixelBox.x() + int(start * cell);
        return QRect(left, line.pixelBox.y(), int(part.size() * cell), line.pixelBox.height());
    }

    QTemporaryDir m_dir;
    QString m_sourcePath;
    QByteArray m_sourceBytes;
    QList<DrawnLine> m_lines;

    ReviewController controller{environment()};
};

TEST_F(OpenScanExport, TheExportedCopyHasTheSecretsFilledAndTheSourceIsUntouched)
{
    dialogs.imagesAnswer = {QUrl::fromLocalFile(m_sourcePath)};
    controller.openImagesFromPanel();
    finishPoolWork();
    drainEvents();
    ASSERT_TRUE(waitUntil([this] { return !controller.state().isChecking(); }, "the scan to end"));

    QStringList labels;
    for (const RedactionPlanEntry &entry : controller.state().redactionPlan().entries())
        labels << entry.detection.label;
    EXPECT_TRUE(labels.contains("Email")) << labels.join(", ").toStdString();
    EXPECT_TRUE(labels.contains("AWS key")) << labels.join(", ").toStdString();

    const QString exported = m_dir.filePath(QStringLiteral("Build log-redacted.png"));
    dialogs.destinationAnswer = exported;
    controller.runShareCommand(ShareAction::export_);
    if (controller.shareGate().isShowingReviewWarning())
        controller.continuePendingShare();
    finishPoolWork();
    drainEvents();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests.first().defaultName, "Build log-redacted.png");
    EXPECT_EQ(dialogs.saveRequests.first().startFolder, m_dir.path());

    const QByteArray png = fileBytes(exported);
    ASSERT_FALSE(png.isEmpty()) << controller.state().errorText().value_or(QString()).toStdString();
    EXPECT_EQ(pngMetadataChunks(png).join(','), QString());
    const QImage cleaned = QImage::fromData(png, "PNG");
    ASSERT_EQ(cleaned.size(), QSize(kWidth, kHeight));
    const QImage source(m_sourcePath);
    for (const DrawnLine &line : m_lines) {
        // Every inked pixel of the secret is filled.
        const QRect secret = partRect(line, line.secret);
        int visibleInk = 0;
        for (int y = secret.top(); y <= secret.bottom(); ++y) {
            for (int x = secret.left(); x <= secret.right(); ++x)
                visibleInk += qGray(source.pixel(x, y)) < 160 && cleaned.pixel(x, y) != qRgb(0, 0, 0);
        }
        EXPECT_EQ(visibleInk, 0) << line.secret.toStdString();
        // The first word of the line stays as it was.
        const QRect label = partRect(line, line.text.section(QLatin1Char(' '), 0, 0));
        int sameAsSource = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x)
                sameAsSource += cleaned.pixel(x, y) == source.pixel(x, y);
        }
        EXPECT_EQ(sameAsSource, label.width() * label.height()) << line.text.toStdString();
    }
    EXPECT_EQ(fileBytes(m_sourcePath), m_sourceBytes);
}

} // namespace
} // namespace velmora::test
