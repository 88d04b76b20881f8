#include "core/analysis/import/image_importer.h"
#include "core/analysis/rules/sensitive_text_detector.h"
#include "core/analysis/recognition/text_recognizer.h"
#include "core/redaction/redaction_plan.h"

#include "support/alpha_edge_page.h"
#include "support/image_bytes.h"
#include "support/image_fixtures.h"
#include "support/recognized_lines.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Images that see through, written as files and imported as a user opens them: a value's
// findings cover every pixel of its ink, however the image is seen (a viewer shows it
// over white, a dark one over black).

struct TransparencyRow
{
    const char *name;
    const char *format;
    QColor ink;
    QColor ground;
    int transparentFrom; ///< Pixels from this column on are made `alpha` transparent.
    int alpha = 0;
    const char *setting = "STRIPE_SECRET_KEY=";
    const char *value = "sk_live_51Hq2xKLm9PvR478B4aN3cJd";
};

class TransparentTextReadingTest : public ::testing::TestWithParam<TransparencyRow> {};

TEST_P(TransparentTextReadingTest, FindingsCoverTheWholeKey)
{
    const TransparencyRow &row = GetParam();
    const TextCanvas canvas = renderLines({{TextPiece{QString::fromLatin1(row.setting)}, TextPiece{QString::fromLatin1(row.value), true}}},
                                          QStringLiteral("DejaVu Sans"), 14, row.ink, row.ground, QSize(600, 0));
    QImage image = canvas.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = row.transparentFrom; x < image.width(); ++x) {
            // Light text drawn on black over a transparent ground: each pixel's light is
            // the text's coverage of it.
            line[x] = row.ground.alpha() == 0 ? qRgba(row.ink.red(), row.ink.green(), row.ink.blue(), qGray(line[x]))
                                              : qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), row.alpha);
        }
    }
    const ImportedImage imported = ImageImporter::importImage(test::encodedImage(image, row.format));
    ASSERT_TRUE(imported.image.hasAlphaChannel());
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(imported);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);

    const QList<QPoint> &ink = canvas.lines.front().pieceInk.front();
    EXPECT_EQ(inkOutsideFindings(ink, findings, image.size()), 0) << "of " << ink.size() << " pixels\n" << allText(lines).toStdString();
}

const QColor darkInk(0x1f2328);
const QColor lightInk(0xd4d4d4);
const QColor darkGround(0x1e1e1e);
const char *const address = "maria.keller@northwind-mail.com";
const int addressEdge = 232; // through the "w" of the address's domain

INSTANTIATE_TEST_SUITE_P(Rows, TransparentTextReadingTest, ::testing::Values(
    // The right half of the image half transparent, through the middle of the key.
    TransparencyRow{"lightPageHalfTransparentTiff", "TIFF", darkInk, Qt::white, 300, 128},
    TransparencyRow{"darkPageHalfTransparentPng", "PNG", lightInk, darkGround, 300, 128},
    // Light text on a ground that is wholly transparent.
    TransparencyRow{"lightTextOnATransparentGround", "PNG", Qt::white, Qt::transparent, 0},
    // An address whose domain runs on past an edge of the alpha: at 20 % too faint to read
    // over either ground, at 35 % and 50 % parted from its line where the ground changes.
    TransparencyRow{"addressIntoTwentyPercentOnALightPage", "PNG", darkInk, Qt::white, addressEdge, 51, "Contact: ", address},
    TransparencyRow{"addressIntoTwentyPercentOnADarkPage", "PNG", lightInk, darkGround, addressEdge, 51, "Contact: ", address},
    TransparencyRow{"addressIntoThirtyFivePercentOnALightPage", "PNG", darkInk, Qt::white, addressEdge, 89, "Contact: ", address},
    TransparencyRow{"addressIntoThirtyFivePercentOnADarkPage", "PNG", lightInk, darkGround, addressEdge, 89, "Contact: ", address},
    TransparencyRow{"addressIntoHalfTransparentOnALightPage", "PNG", darkInk, Qt::white, addressEdge, 128, "Contact: ", address},
    TransparencyRow{"addressIntoHalfTransparentOnADarkPage", "PNG", lightInk, darkGround, addressEdge, 128, "Contact: ", address}),
    test::rowName);

// A value that runs across an edge of the alpha, in a layer made partly transparent part
// way along its line: what a cleaned copy masks covers every pixel of its ink, on both
// sides of the edge, whichever side is opaque.

struct AlphaEdgeRow
{
    const char *name;
    int edge;
    int alpha;
    qsizetype value; ///< 0 address, 1 phone, 2 card, 3 IPv4 address, 4 account identifier.
    OpaqueSide opaque = OpaqueSide::left;
    QColor ink = Qt::black;
    QColor ground = Qt::white;
};

class ValueAcrossAlphaEdgeTest : public ::testing::TestWithParam<AlphaEdgeRow> {};

TEST_P(ValueAcrossAlphaEdgeTest, FindingsCoverTheValuesInkOnBothSides)
{
    const AlphaEdgeRow &row = GetParam();
    const AlphaEdgePage page = alphaEdgePage(row.edge, row.alpha, row.opaque, row.ink, row.ground);
    const ImportedImage imported = ImageImporter::importImage(test::encodedImage(page.image, "PNG"));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(imported);
    // What a cleaned copy masks: the plan's findings, near-duplicates merged.
    const RedactionPlan plan(SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines), {}, {});

    const QList<QPoint> &ink = page.valueInk[row.value];
    EXPECT_EQ(inkOutsideFindings(ink, plan.detections(), page.image.size()), 0) << "of " << ink.size() << " pixels\n" << allText(lines).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, ValueAcrossAlphaEdgeTest, ::testing::Values(
    // Opaque before the edge and 20 % or 50 % after it: the card's last groups, the
    // address's beginning before the edge, all but read.
    AlphaEdgeRow{"cardAcross240AtTwentyPercent", 240, 51, 2},
    AlphaEdgeRow{"addressAcross240AtTwentyPercent", 240, 51, 0},
    AlphaEdgeRow{"addressAcross200AtHalfOpacity", 200, 128, 0},
    AlphaEdgeRow{"cardAcross240AtTwentyPercentOnADarkPage", 240, 51, 2, OpaqueSide::left, QColor(0xd4d4d4), QColor(0x1e1e1e)},
    // Faint before the edge and opaque after it: a value that begins in the faint part.
    AlphaEdgeRow{"addressFromTwentyPercentAcross240", 240, 51, 0, OpaqueSide::right},
    AlphaEdgeRow{"cardFromTwentyPercentAcross200", 200, 51, 2, OpaqueSide::right},
    AlphaEdgeRow{"tokenFromTwentyPercentAcross180", 180, 51, 4, OpaqueSide::right}),
    test::rowName);

} // namespace
