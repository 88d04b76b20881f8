#include "core/analysis/sensitive_text_detector.h"
#include "core/analysis/text_recognizer.h"

#include "support/recognized_lines.h"
#include "support/row_name.h"
#include "support/table_screen.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Sheets drawn as a spreadsheet draws them, in typefaces of the tuning half, where text
// stands against the gridlines: descenders on the gridline below, the first letter
// against the rule on the left, a key cut off at the next column's rule. Each value's
// findings cover every pixel of its ink that the sheet shows.

struct SheetRow
{
    const char *name;
    TableStyle style; ///< Its padding is the text's from the left gridline.
    int rowHeight = 0;
    double keyShown = 1.0; ///< The share of the key's width its column shows.
};

class SheetReadingTest : public ::testing::TestWithParam<SheetRow> {};

TEST_P(SheetReadingTest, FindingsCoverAllTheInkShown)
{
    const SheetRow &row = GetParam();
    QFont font(row.style.family);
    font.setPixelSize(row.style.pixelSize);
    const QStringList cells{QStringLiteral("Jay Quigley"), QStringLiteral("jay.quigley@example.com"),
                            QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJdgpqy"), QStringLiteral("$12.50")};
    QList<int> widths;
    for (const QString &cell : cells)
        widths.append(int(QFontMetricsF(font).horizontalAdvance(cell)) + 2 * row.style.padding + 3);
    widths[2] = int(row.keyShown * widths[2]);
    const DrawnTable sheet = drawSheet(row.style, row.rowHeight, widths, {{QStringLiteral("Name"), QStringLiteral("E-mail"), QStringLiteral("Key"),
                                                           QStringLiteral("Total")}, cells}, QSize(1000, 120));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(sheet.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    EXPECT_EQ(inkOutsideFindings(sheet.ink[1][1], findings, sheet.image.size(), QStringLiteral("Email")), 0) << allText(lines).toStdString();
    EXPECT_EQ(inkOutsideFindings(sheet.ink[1][2], findings, sheet.image.size(), QStringLiteral("Stripe secret key")), 0)
        << allText(lines).toStdString();
}

const QString dejaVu = QStringLiteral("DejaVu Sans");
const QString cantarell = QStringLiteral("Cantarell");
const QColor lightGridline(0xc0c0c0);
const QColor darkGridline(0x454545);
const QColor darkGround(0x1c1c1c);
const QColor darkInk(0xeeeeee);

INSTANTIATE_TEST_SUITE_P(Rows, SheetReadingTest, ::testing::Values(
    // Rows so tight that descenders and ascenders touch the gridlines.
    SheetRow{"descendersOnTheGridline", {dejaVu, 13, Qt::black, Qt::white, lightGridline, 2}, 16},
    SheetRow{"descendersOnTheGridlineOfADarkSheet", {cantarell, 14, darkInk, darkGround, darkGridline, 2}, 17},
    // Text set flush against the rule on its left.
    SheetRow{"firstLettersAgainstTheirRule", {dejaVu, 12, Qt::black, Qt::white, lightGridline, 0}},
    // A key longer than its column, cut off at the next column's rule.
    SheetRow{"keyCutOffByTheNextColumn", {dejaVu, 13, Qt::black, Qt::white, lightGridline, 2}, 0, 0.85},
    SheetRow{"keyCutOffInADarkSheet", {cantarell, 16, darkInk, darkGround, darkGridline, 2}, 0, 0.9}),
    test::rowName);

} // namespace
