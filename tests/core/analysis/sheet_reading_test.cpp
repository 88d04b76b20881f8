#include "core/analysis/sensitive_text_detector.h"
#include "core/analysis/text_recognizer.h"

#include "support/recognized_lines.h"
#include "support/row_name.h"
#include "support/table_screen.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Sheets drawn as a spreadsheet draws them, in typefaces of the tuning half: text stands
// against the gridlines (descenders on the gridline below, the first letter against the
// rule on the left, a long value cut off at the next column's rule). Each value must come
// out as a finding whose boxes cover every pixel of its ink that the sheet shows.

const QString address = QStringLiteral("jay.quigley@example.com");
const QString key = QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJdgpqy");

struct SheetRow
{
    const char *name;
    SheetStyle style;
    double keyShown = 1.0; ///< The share of the key's width its column shows.
};

class SheetReadingTest : public ::testing::TestWithParam<SheetRow> {};

TEST_P(SheetReadingTest, FindingsCoverAllTheInkShown)
{
    const SheetRow &row = GetParam();
    QFont font(row.style.family);
    font.setPixelSize(row.style.pixelSize);
    const QFontMetricsF metrics(font);
    const QList<QStringList> rows{{QStringLiteral("Name"), QStringLiteral("E-mail"), QStringLiteral("Key"), QStringLiteral("Total")},
                                  {QStringLiteral("Jay Quigley"), address, key, QStringLiteral("$12.50")}};
    const auto widthOf = [&](const QString &text) { return int(std::ceil(metrics.horizontalAdvance(text))) + 2 * row.style.padding + 2; };
    const QList<int> widths{widthOf(rows[1][0]), widthOf(address), int(row.keyShown * widthOf(key)), widthOf(rows[1][3])};
    const DrawnTable sheet = drawSheet(row.style, widths, rows, QSize(1000, 120));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(sheet.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);

    const struct
    {
        int column;
        QString label;
    } values[]{{1, QStringLiteral("Email")}, {2, QStringLiteral("Stripe secret key")}};
    for (const auto &value : values) {
        const QList<QPoint> &ink = sheet.ink[1][value.column];
        const auto uncovered = std::count_if(ink.cbegin(), ink.cend(), [&](const QPoint &p) {
            return std::none_of(findings.cbegin(), findings.cend(), [&](const Detection &finding) {
                return finding.label == value.label
                    && pixelBox(finding.normalizedBounds, sheet.image.size()).contains(QPointF(p) + QPointF(0.5, 0.5));
            });
        });
        EXPECT_EQ(uncovered, 0) << rows[1][value.column].toStdString() << " of " << ink.size() << " pixels\n"
                                << allText(lines).toStdString();
    }
}

const QString dejaVu = QStringLiteral("DejaVu Sans");
const QString cantarell = QStringLiteral("Cantarell");
const QColor lightGridline(0xc0c0c0);
const QColor darkGridline(0x454545);
const QColor darkGround(0x1c1c1c);
const QColor darkInk(0xeeeeee);

INSTANTIATE_TEST_SUITE_P(Rows, SheetReadingTest, ::testing::Values(
    // Rows so tight that descenders and ascenders touch the gridlines.
    SheetRow{"descendersOnTheGridline", {dejaVu, 13, Qt::black, Qt::white, lightGridline, 2, 16}},
    SheetRow{"descendersOnTheGridlineOfADarkSheet", {cantarell, 14, darkInk, darkGround, darkGridline, 2, 17}},
    // Text set flush against the rule on its left.
    SheetRow{"firstLettersAgainstTheirRule", {dejaVu, 12, Qt::black, Qt::white, lightGridline, 0}},
    // A key longer than its column, cut off at the next column's rule.
    SheetRow{"keyCutOffByTheNextColumn", {dejaVu, 13, Qt::black, Qt::white, lightGridline}, 0.85},
    SheetRow{"keyCutOffInADarkSheet", {cantarell, 16, darkInk, darkGround, darkGridline}, 0.9}),
    test::rowName);

} // namespace
