#include "core/analysis/sensitive_text_detector.h"
#include "core/analysis/text_recognizer.h"

#include "support/image_fixtures.h"
#include "support/recognized_lines.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Lines set in the interface typefaces of the tuning half, read by the real recogniser:
// an underscore is read where one is drawn and nowhere else. The foot of a digit one
// and the dots of a phone number stand on the baseline, an underscore below it.

struct UnderscoreRow
{
    const char *name;
    QString family;
    int pixelSize;
    QColor ink;
    QColor ground;
    QString text;
    QString label; ///< A rule that must find the whole text, if any.
};

class UnderscoreReadingTest : public ::testing::TestWithParam<UnderscoreRow> {};

TEST_P(UnderscoreReadingTest, ReadsTheLineAsDrawn)
{
    const UnderscoreRow &row = GetParam();
    const TextCanvas canvas = renderLines({{TextPiece{row.text}}}, row.family, row.pixelSize, row.ink, row.ground, QSize(700, 0));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    ASSERT_EQ(lines.size(), 1) << allText(lines).toStdString();
    EXPECT_EQ(lines.front().text().toStdString(), row.text.toStdString());
    if (!row.label.isEmpty()) {
        const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
        EXPECT_TRUE(std::any_of(findings.cbegin(), findings.cend(), [&row](const Detection &finding) {
            return finding.label == row.label && finding.matchedText == row.text;
        })) << row.label.toStdString();
    }
}

const QString dejaVu = QStringLiteral("DejaVu Sans");
const QString cantarell = QStringLiteral("Cantarell");
const QColor lightInk(0x1f2328);
const QColor darkInk(0xd4d4d4);
const QColor darkGround(0x1e1e1e);
const QString phone = QStringLiteral("Phone number");

INSTANTIATE_TEST_SUITE_P(Rows, UnderscoreReadingTest, ::testing::Values(
    // The foot of a one is no underscore.
    UnderscoreRow{"footOfAOneInAPhone", dejaVu, 14, lightInk, Qt::white, QStringLiteral("212-555-0187"), phone},
    UnderscoreRow{"footOfAOneInAPhoneOnDark", dejaVu, 14, darkInk, darkGround, QStringLiteral("415-555-0176"), phone},
    // Nor is a dot on the baseline.
    UnderscoreRow{"dotsOfAPhone", cantarell, 14, lightInk, Qt::white, QStringLiteral("303.555.0144"), phone},
    // An underscore read as a dot is one underscore.
    UnderscoreRow{"underscoresReadAsDots", dejaVu, 13, lightInk, Qt::white, QStringLiteral("v1_2_3"), {}},
    // Underscores that are drawn stay.
    UnderscoreRow{"nameWithUnderscores", dejaVu, 14, lightInk, Qt::white, QStringLiteral("NAME_WITH_UNDERSCORES"), {}},
    UnderscoreRow{"snakeCaseIdentifier", cantarell, 14, darkInk, darkGround, QStringLiteral("snake_case_ids"), {}},
    UnderscoreRow{"underscoresBetweenDigits", dejaVu, 14, lightInk, Qt::white, QStringLiteral("build_2024_11_07"), {}},
    UnderscoreRow{"accountIdentifier", dejaVu, 15, lightInk, Qt::white, QStringLiteral("acct_1MqT8x2eZvKa9Lb"),
                  QStringLiteral("Account/customer ID")},
    UnderscoreRow{"stripeKey", cantarell, 13, darkInk, darkGround, QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd"),
                  QStringLiteral("Stripe secret key")}),
    test::rowName);

} // namespace
