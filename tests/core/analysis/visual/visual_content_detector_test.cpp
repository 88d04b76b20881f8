#include "core/analysis/visual/visual_content_detector.h"

#include "core/detection/core_error.h"
#include "support/code_images.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>

using namespace velmora;
using velmora::test::codeSymbol;
using Kind = VisualContentObservation::Kind;

namespace {

const QString kFacePhoto = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");

/// The observation's box back in pixels (origin top-left) of an image of that size.
QRectF pixelBox(const VisualContentObservation &observation, const QSize &image)
{
    const auto &box = observation.normalizedBounds;
    return {box.x * image.width(), (1.0 - box.y - box.height) * image.height(), box.width * image.width(),
            box.height * image.height()};
}

void expectWithinOnePixel(const QRectF &found, const QRect &drawn)
{
    EXPECT_LE(std::abs(found.left() - drawn.x()), 1.0) << "left";
    EXPECT_LE(std::abs(found.top() - drawn.y()), 1.0) << "top";
    EXPECT_LE(std::abs(found.left() + found.width() - (drawn.x() + drawn.width())), 1.0) << "right";
    EXPECT_LE(std::abs(found.top() + found.height() - (drawn.y() + drawn.height())), 1.0) << "bottom";
}

QImage whiteCanvas(int width = 1280, int height = 720)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

/// Draws the symbol with its top-left corner at `at`; returns where it lies.
QRect place(QImage &canvas, const QImage &symbol, QPoint at)
{
    QPainter painter(&canvas);
    painter.drawImage(at, symbol);
    return QRect(at, symbol.size());
}

struct CodeRow {
    const char *name;
    ZXing::BarcodeFormat format;
    const char *content;
    int moduleSize;
    int barHeight;
    QPoint at;
    Kind kind;
    const char *symbology;
    const char *label;
};

class CodeAtKnownPlaceTest : public ::testing::TestWithParam<CodeRow> {};

TEST_P(CodeAtKnownPlaceTest, GivesOneObservationCoveringTheSymbol)
{
    const auto &row = GetParam();
    QImage canvas = whiteCanvas();
    const QRect drawn = place(canvas, codeSymbol(row.format, row.content, row.moduleSize, row.barHeight), row.at);

    const auto observations = VisualSensitiveContentDetector().detectVisualContent(canvas);

    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(observations[0].kind, row.kind);
    EXPECT_EQ(observations[0].symbology, QString::fromLatin1(row.symbology));
    EXPECT_EQ(observations[0].confidence, 1.0);
    expectWithinOnePixel(pixelBox(observations[0], canvas.size()), drawn);
    const auto findings = VisualSensitiveContentDetector::detections(observations);
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(findings[0].label, QString::fromLatin1(row.label));
    EXPECT_EQ(findings[0].kind, DetectionKind::barcode);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodeAtKnownPlaceTest, ::testing::Values(
    CodeRow{"qrCode", ZXing::BarcodeFormat::QRCode, "https://example.com/reset?token=4f9a2c", 4, 0, {137, 211},
            Kind::qrCode, "QRCode", "QR code"},
    CodeRow{"smallQrCode", ZXing::BarcodeFormat::QRCode, "acct 0042", 2, 0, {903, 77}, Kind::qrCode, "QRCode",
            "QR code"},
    CodeRow{"code128", ZXing::BarcodeFormat::Code128, "ACCT-00012345", 2, 70, {611, 153}, Kind::barcode, "Code128",
            "Barcode"},
    CodeRow{"ean13", ZXing::BarcodeFormat::EAN13, "4006381333931", 3, 90, {305, 503}, Kind::barcode, "EAN-13",
            "Barcode"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VisualContentDetectorTest, FindsLightOnDarkQrCode)
{
    QImage canvas = whiteCanvas();
    canvas.fill(QColor(24, 26, 31));
    QImage symbol = codeSymbol(ZXing::BarcodeFormat::QRCode, "otpauth://totp/velmora?secret=JBSWY3DP", 4);
    symbol.invertPixels();
    const QRect drawn = place(canvas, symbol, {420, 260});

    const auto observations = VisualSensitiveContentDetector().detectVisualContent(canvas);

    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(observations[0].kind, Kind::qrCode);
    expectWithinOnePixel(pixelBox(observations[0], canvas.size()), drawn);
}

TEST(VisualContentDetectorTest, ReadsEveryCopyOfARepeatedBarcode)
{
    QImage canvas = whiteCanvas();
    const QImage symbol = codeSymbol(ZXing::BarcodeFormat::Code128, "SHIP-7781", 2, 60);
    const QRect first = place(canvas, symbol, {80, 90});
    const QRect second = place(canvas, symbol, {700, 480});

    const auto observations = VisualSensitiveContentDetector().detectVisualContent(canvas);

    ASSERT_EQ(observations.size(), 2);
    const bool firstFirst = pixelBox(observations[0], canvas.size()).top() < 300;
    expectWithinOnePixel(pixelBox(observations[firstFirst ? 0 : 1], canvas.size()), first);
    expectWithinOnePixel(pixelBox(observations[firstFirst ? 1 : 0], canvas.size()), second);
}

TEST(VisualContentDetectorTest, CoversAnUprightBarcodeWhole)
{
    QImage canvas = whiteCanvas();
    const QImage symbol = codeSymbol(ZXing::BarcodeFormat::Code128, "ROT-90", 2, 64).transformed(QTransform().rotate(90));
    const QRect drawn = place(canvas, symbol, {500, 200});

    const auto observations = VisualSensitiveContentDetector().detectVisualContent(canvas);

    ASSERT_EQ(observations.size(), 1);
    expectWithinOnePixel(pixelBox(observations[0], canvas.size()), drawn);
}

TEST(VisualContentDetectorTest, SeesCodesOnTransparentGround)
{
    QImage canvas(640, 480, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QImage symbol = codeSymbol(ZXing::BarcodeFormat::QRCode, "transparent", 3).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < symbol.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(symbol.scanLine(y));
        for (int x = 0; x < symbol.width(); ++x)
            row[x] = qGray(row[x]) == 0 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
    }
    const QRect drawn = place(canvas, symbol, {200, 150});

    const auto observations = VisualSensitiveContentDetector().detectVisualContent(canvas);

    ASSERT_EQ(observations.size(), 1);
    expectWithinOnePixel(pixelBox(observations[0], canvas.size()), drawn);
}

TEST(VisualContentDetectorTest, FindsTheFaceInThePhotograph)
{
    const QImage photo(kFacePhoto);
    ASSERT_FALSE(photo.isNull()) << "opencv-doc is not installed";

    const auto observations = VisualSensitiveContentDetector().detectVisualContent(photo);

    // The player's face is centred near (245, 112) in this 548 × 342 photograph.
    const QPointF faceCentre(245, 112);
    const auto coversFace = [&](const VisualContentObservation &observation) {
        return observation.kind == Kind::face && pixelBox(observation, photo.size()).contains(faceCentre);
    };
    // One box, over the face: none beside it over the background.
    ASSERT_EQ(observations.size(), 1);
    EXPECT_TRUE(coversFace(observations.first()));
    for (const auto &observation : observations) {
        EXPECT_EQ(observation.kind, Kind::face);
        EXPECT_EQ(observation.confidence, 0.9);
        EXPECT_FALSE(observation.symbology.has_value());
    }
}

TEST(VisualContentDetectorTest, FindsAFaceInAPhotographWithinAScreenshot)
{
    // Reduced so that the face is about 30 pixels tall, on a mostly white page.
    const QImage photo = QImage(kFacePhoto).scaled(480, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_FALSE(photo.isNull());
    QImage canvas = whiteCanvas(1920, 1080);
    place(canvas, photo, {1300, 460});

    const auto observations = VisualSensitiveContentDetector().detectVisualContent(canvas);

    const QPointF faceCentre(1300 + 245 * 480.0 / 548, 460 + 112 * 300.0 / 342);
    EXPECT_TRUE(std::any_of(observations.begin(), observations.end(), [&](const VisualContentObservation &observation) {
        return observation.kind == Kind::face && pixelBox(observation, canvas.size()).contains(faceCentre);
    }));
}

/// A dense code editor or terminal: lines of monospaced text, nothing else.
QImage textScreenshot(const QColor &ground, const QColor &ink)
{
    QImage canvas(1920, 1080, QImage::Format_RGB32);
    canvas.fill(ground);
    QPainter painter(&canvas);
    QFont font = velmora::testing::installedFont(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(ink);
    const QStringList samples{
        QStringLiteral("export AWS_SECRET_ACCESS_KEY=wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"),
        QStringLiteral("curl -H 'Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.e30.abc' https://api.example.com/v1/users"),
        QStringLiteral("2026-03-14 09:26:53 INFO  request id=7f3c2e91 user=jane.doe@example.com ip=203.0.113.42"),
        QStringLiteral("    if (account.balance() < threshold) { notify(\"+1 (555) 013-3377\"); return false; }"),
        QStringLiteral("| 4111 1111 1111 1111 | 12/29 | JANE DOE | approved | customer CUS-0001942 |")};
    for (int line = 0; line * 18 + 20 < canvas.height(); ++line)
        painter.drawText(12 + (line % 7) * 9, line * 18 + 20, samples[line % samples.size()]);
    return canvas;
}

TEST(VisualContentDetectorTest, FindsNoFaceInTextOnlyScreenshots)
{
    const VisualSensitiveContentDetector detector;
    EXPECT_TRUE(detector.detectVisualContent(textScreenshot(Qt::white, QColor(30, 30, 30))).isEmpty());
    EXPECT_TRUE(detector.detectVisualContent(textScreenshot(QColor(30, 32, 38), QColor(210, 214, 220))).isEmpty());
}

TEST(VisualContentDetectorTest, MissingCascadeFailsDetection)
{
    QTemporaryDir folder;
    const VisualSensitiveContentDetector detector(folder.filePath(QStringLiteral("missing.xml")));
    try {
        detector.detectVisualContent(whiteCanvas(200, 200));
        FAIL() << "no failure";
    } catch (const VelmoraCoreException &error) {
        EXPECT_EQ(error.error(), VelmoraCoreError::visualDetectionFailed);
    }
}

TEST(VisualContentDetectorTest, PlainImageGivesNothing)
{
    EXPECT_TRUE(VisualSensitiveContentDetector().detectVisualContent(whiteCanvas()).isEmpty());
}

} // namespace
