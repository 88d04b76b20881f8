#include "core/analysis/rules/sensitive_text_detector.h"
#include "core/analysis/recognition/text_recognizer.h"

#include "support/image_fixtures.h"
#include "support/recognized_lines.h"
#include "support/row_name.h"
#include "support/sheet_screen.h"

#include <QFontMetricsF>

#include <cmath>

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
    SheetStyle style; ///< Its text on the bottom line; its padding is the text's from the left gridline.
    double keyShown = 1.0; ///< The share of the key's width its column shows.
};

class SheetReadingTest : public ::testing::TestWithParam<SheetRow> {};

TEST_P(SheetReadingTest, FindingsCoverAllTheInkShown)
{
    const SheetRow &row = GetParam();
    QFont font = installedFont(row.style.family);
    font.setPixelSize(row.style.pixelSize);
    SheetStyle style = row.style;
    if (style.rowHeight == 0)
        style.rowHeight = int(std::ceil(QFontMetricsF(font).height())) + 2;
    const QStringList cells{QStringLiteral("Jay Quigley"), QStringLiteral("jay.quigley@example.com"),
                            QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJdgpqy"), QStringLiteral("$12.50")};
    QList<int> widths;
    QList<SheetCell> header;
    QList<SheetCell> values;
    for (const QString &cell : cells) {
        widths.append(int(QFontMetricsF(font).horizontalAdvance(cell)) + 2 * row.style.padding + 3);
        values.append({cell});
    }
    widths[2] = int(row.keyShown * widths[2]);
    for (const char *title : {"Name", "E-mail", "Key", "Total"})
        header.append({QString::fromLatin1(title)});
    const DrawnSheet sheet = drawSheet(style, widths, {header, values}, QSize(1000, 120), QPoint(20, 20));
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

/// A sheet with its text on the bottom line of rows `rowHeight` tall (0: two pixels taller
/// than the font's lines).
SheetStyle sheet(const QString &family, int pixelSize, QColor ink, QColor ground, QColor grid, int padding, int rowHeight = 0)
{
    return {family, pixelSize, ink, ground, grid, rowHeight, padding, true};
}

INSTANTIATE_TEST_SUITE_P(Rows, SheetReadingTest, ::testing::Values(
    // Rows so tight that descenders and ascenders touch the gridlines.
    SheetRow{"descendersOnTheGridline", sheet(dejaVu, 13, Qt::black, Qt::white, lightGridline, 2, 16)},
    SheetRow{"descendersOnTheGridlineOfADarkSheet", sheet(cantarell, 14, darkInk, darkGround, darkGridline, 2, 17)},
    // Text set flush against the rule on its left.
    SheetRow{"firstLettersAgainstTheirRule", sheet(dejaVu, 12, Qt::black, Qt::white, lightGridline, 0)},
    // A key longer than its column, cut off at the next column's rule.
    SheetRow{"keyCutOffByTheNextColumn", sheet(dejaVu, 13, Qt::black, Qt::white, lightGridline, 2), 0.85},
    SheetRow{"keyCutOffInADarkSheet", sheet(cantarell, 16, darkInk, darkGround, darkGridline, 2), 0.9}),
    test::rowName);

} // namespace
