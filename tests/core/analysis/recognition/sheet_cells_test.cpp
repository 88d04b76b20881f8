#include "core/analysis/rules/sensitive_text_detector.h"
#include "core/analysis/recognition/text_recognizer.h"

#include "support/recognized_lines.h"
#include "support/row_name.h"
#include "support/sheet_screen.h"

#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Sheets and tables whose cells stand a few pixels apart: parted by light gridlines, by
// a change of alignment, or only by gaps that line up down a column, narrower than a
// word space. What the recogniser reads keeps to the cell it stands in, and each value
// comes out as a finding that covers all its ink; a value that spills over an empty
// cell stays whole, and values with spaces of their own stay whole.

struct SheetCellsRow
{
    const char *name;
    SheetStyle style;
    QList<int> widths;
    QList<QList<SheetCell>> rows;
    QList<ExpectedValue> values;
    /// The window cuts the last column off under a scroll bar that runs down all the rows.
    bool scrollBar = false;
};

class SheetCellsTest : public ::testing::TestWithParam<SheetCellsRow> {};

TEST_P(SheetCellsTest, KeepsToCellsAndFindsEveryValueWhole)
{
    const SheetCellsRow &row = GetParam();
    DrawnSheet sheet = drawSheet(row.style, row.widths, row.rows, QSize(640, 40 + row.style.rowHeight * int(row.rows.size())));
    if (row.scrollBar) {
        const QRect last = sheet.cells.front().back();
        const QRect rows(last.right() - 3, last.top() - 1, 4, row.style.rowHeight * int(row.rows.size()) + 1);
        QPainter painter(&sheet.image);
        painter.fillRect(rows.adjusted(0, 0, 12, 0), row.style.ground);
        painter.fillRect(rows.translated(rows.width() + 1, 0).adjusted(0, 0, 4, 0), QColor(0x5a5a5a));
    }
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(sheet.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const QString read = allText(lines);

    // No line takes in the text of two cells.
    for (const TextObservation &line : lines) {
        const QRectF box = pixelBox(line.normalizedBounds(), sheet.image.size());
        qsizetype cells = 0;
        for (const QList<QList<QPoint>> &inks : sheet.ink) {
            cells += std::count_if(inks.cbegin(), inks.cend(), [&box](const QList<QPoint> &ink) {
                return std::count_if(ink.cbegin(), ink.cend(), [&box](const QPoint &p) { return box.contains(QPointF(p) + QPointF(0.5, 0.5)); })
                    > ink.size() / 4;
            });
        }
        EXPECT_LE(cells, 1) << line.text().toStdString();
    }
    for (const ExpectedValue &value : row.values) {
        const QList<QPoint> &ink = sheet.ink[value.row][value.column];
        EXPECT_EQ(inkOutsideFindings(ink, findings, sheet.image.size(), value.label), 0) << row.rows[value.row][value.column].text.toStdString() << " of " << ink.size() << " pixels\n"
                              << read.toStdString();
    }
}

SheetCell right(const char *text)
{
    return {QString::fromLatin1(text), true};
}

const QString dejaVu = QStringLiteral("DejaVu Sans");
const QString ip = QStringLiteral("IP address");
const QString phone = QStringLiteral("Phone number");
const QString email = QStringLiteral("Email");
const QString account = QStringLiteral("Account/customer ID");
const QString stripe = QStringLiteral("Stripe secret key");

INSTANTIATE_TEST_SUITE_P(Rows, SheetCellsTest, ::testing::Values(
    // A dark sheet whose gridlines are too faint to count as ink: amounts set right
    // beside addresses, addresses beside phone numbers.
    SheetCellsRow{"faintGridOfADarkSheet", {dejaVu, 11, QColor(0xe6e6e6), QColor(0x1c1c1c), QColor(0x3a3a3a), 18, 2},
             {64, 84, 88, 70, 110},
             {{{"Total"}, {"Host"}, {"Phone"}, {"Name"}, {"Account"}},
              {right("$919.92"), {"58.50.176.87"}, {"303.555.0144"}, {"Priya Khan"}, {"acct_9QxT2mLp7RvZ"}},
              {right("$1,204.00"), {"10.4.0.12"}, {"617-555-0123"}, {"Sven Berg"}, {"acct_Hk28VwPq0sLt"}},
              {right("$88.10"), {"192.168.20.4"}, {"(212) 555-0187"}, {"Maria Doe"}, {"acct_463KB5exNkVe"}},
              {right("$7.25"), {"172.16.254.1"}, {"415-555-0176"}, {"Jane Roe"}, {"acct_2mLp7RvZ9QxT"}}},
             {{1, 1, ip}, {2, 1, ip}, {3, 1, ip}, {4, 1, ip}, {1, 2, phone}, {3, 2, phone}, {4, 2, phone}, {2, 4, account}}},
    // A light sheet in a small monospace typeface, its gridlines just as faint.
    SheetCellsRow{"faintGridOfALightSheet", {QStringLiteral("Hack"), 9, Qt::black, Qt::white, QColor(0xe0e0e0), 17, 2},
             {60, 80, 84, 110},
             {{{"Total"}, {"Host"}, {"Phone"}, {"Account"}},
              {right("$919.92"), {"58.50.176.87"}, {"303.555.0144"}, {"acct_9QxT2mLp7RvZ"}},
              {right("$1,204.00"), {"10.4.0.12"}, {"617-555-0123"}, {"acct_Hk28VwPq0sLt"}},
              {right("$88.10"), {"192.168.20.4"}, {"(212) 555-0187"}, {"acct_463KB5exNkVe"}},
              {right("$7.25"), {"172.16.254.1"}, {"415-555-0176"}, {"acct_2mLp7RvZ9QxT"}}},
             {{1, 1, ip}, {2, 1, ip}, {3, 1, ip}, {4, 1, ip}, {1, 2, phone}, {3, 2, phone}, {1, 3, account}, {2, 3, account}}},
    // Values cut off by the next column, whose last glyphs touch the gridline there.
    SheetCellsRow{"valuesCutOffAtAGridline", {QStringLiteral("Cantarell"), 12, Qt::black, Qt::white, QColor(0xc0c0c0), 18, 2},
             {70, 96, 80},
             {{{"Host"}, {"Account"}, {"Plan"}},
              {{"58.50.176.87"}, {"acct_9QxT2mLp7RvZ"}, {"starter"}},
              {{"192.168.20.4"}, {"acct_Hk28VwPq0sLt"}, {"team"}},
              {{"172.16.254.1"}, {"acct_463KB5exNkVe"}, {"pro"}},
              {{"203.0.113.9"}, {"acct_2mLp7RvZ9QxT"}, {"starter"}}},
             {{1, 0, ip}, {2, 0, ip}, {3, 0, ip}, {4, 0, ip}, {1, 1, account}, {2, 1, account}, {3, 1, account}, {4, 1, account}}},
    // Values cut off by the next column: what shows of each is found and covered.
    SheetCellsRow{"valuesCutOffByTheNextColumn", {QStringLiteral("Cantarell"), 12, Qt::black, Qt::white, QColor(0xc0c0c0), 18, 2},
             {84, 100, 96, 60},
             {{{"Phone"}, {"Stripe key"}, {"E-mail"}, {"Plan"}},
              {{"+1 (513) 318-6388"}, {"sk_live_4eC39HqLyjWDarjtT1zdp7dc"}, {"daniel.berg@example.com"}, {"team"}},
              {{"+1 (930) 462-2376"}, {"sk_test_6MfcHg9UHs1nDBUHYgeSp2SV"}, {"rahul.haddad67@mail.hooli.org"}, {"pro"}},
              {{"+1 (691) 455-0047"}, {"sk_live_0sAvrTDMWKqL9wdxS80NrlSm"}, {"tomasz.okafor@acme-corp.com"}, {"team"}},
              {{"+1 (796) 628-7991"}, {"sk_test_YHX15uWl6CuUvCU8uTZBUr7j"}, {"priya.khan@globex.net"}, {"starter"}}},
             {{1, 0, phone}, {2, 0, phone}, {3, 0, phone}, {4, 0, phone}, {1, 1, stripe}, {2, 1, stripe}, {3, 1, stripe}, {4, 1, stripe},
              {1, 2, email}, {2, 2, email}, {3, 2, email}, {4, 2, email}}},
    // A table without rules whose cells stand a few pixels apart, less than a word space.
    SheetCellsRow{"phonesBesideEachOtherWithoutRules", {dejaVu, 14, QColor(0x111111), Qt::white, QColor(), 24, 2},
             {92, 118, 118, 110},
             {{{"Name"}, {"Phone"}, {"Office"}, {"Host"}},
              {{"Priya Khan"}, {"303.555.0144"}, {"646-555-0287"}, {"10.4.0.29"}},
              {{"Sven Berg"}, {"(212) 555-0187"}, {"303.555.0299"}, {"192.168.20.4"}},
              {{"Jane Roe"}, {"650.555.0199"}, {"(303) 555-0284"}, {"58.50.176.87"}},
              {{"Lucas Doe"}, {"202-555-0347"}, {"202-555-0386"}, {"172.16.254.1"}}},
             {{1, 1, phone}, {2, 1, phone}, {3, 1, phone}, {4, 1, phone}, {1, 2, phone}, {2, 2, phone}, {3, 2, phone}, {4, 2, phone},
              {1, 3, ip}, {2, 3, ip}, {3, 3, ip}, {4, 3, ip}}},
    // Counts set right after addresses set left, a few pixels apart.
    SheetCellsRow{"countsSetRightAfterAddresses", {QStringLiteral("Cantarell"), 12, QColor(0x1f2328), Qt::white, QColor(), 20, 2},
             {84, 52, 80},
             {{{"Host"}, {"Hits"}, {"Owner"}},
              {{"58.50.176.87"}, right("12,480"), {"Priya Khan"}},
              {{"10.4.0.12"}, right("312"), {"Sven Berg"}},
              {{"192.168.20.4"}, right("7,106"), {"Maria Doe"}},
              {{"172.16.254.1"}, right("98"), {"Jane Roe"}},
              {{"203.0.113.9"}, right("1,250"), {"Lucas Doe"}}},
             {{1, 0, ip}, {2, 0, ip}, {3, 0, ip}, {4, 0, ip}, {5, 0, ip}}},
    // A scroll bar joins the rows and the notes at the top run up to it, so the sheet
    // is parted as lines that touch; below its addresses and phones lie blank rows, and
    // the dots on their baseline are theirs.
    SheetCellsRow{"dotsOfRowsJoinedByAScrollBar", {dejaVu, 16, QColor(0xeeeeee), QColor(0x1c1c1c), QColor(0x454545), 25, 2},
             {90, 130, 130, 130},
             {{{"Hosts and phones of the customers, as billed in the last quarter"}, {""}, {""}, {""}},
              {{"Exported from the billing system, checked by the support team"}, {""}, {""}, {""}},
              {right("$919.92"), {"123.14.247.7"}, {"303.555.0144"}, {"pro"}},
              {right("$1,204.00"), {"18.96.126.85"}, {"650.555.0199"}, {"pro"}},
              {right("$88.10"), {"35.161.240.4"}, {"202.555.0347"}, {"team"}},
              {right("$7.25"), {"199.249.249.25"}, {"617.555.0123"}, {"team"}},
              {right("$12.50"), {"10.4.0.12"}, {"415.555.0176"}, {"pro"}}},
             {{2, 1, ip}, {3, 1, ip}, {4, 1, ip}, {5, 1, ip}, {6, 1, ip}, {2, 2, phone}, {3, 2, phone}, {4, 2, phone}, {5, 2, phone}, {6, 2, phone}},
             true},
    // A single row under its header: an amount set to the right a space from an
    // address set to the left, as a sheet sets them.
    SheetCellsRow{"amountBesideAddressInOneRow", {QStringLiteral("Cantarell"), 12, QColor(0x1f2328), Qt::white, QColor(), 24, 1},
             {76, 84, 80},
             {{{"Amount"}, {"Last IP"}, {"Date"}}, {right("$948.03"), {"26.90.83.242"}, {"2025-11-18"}}},
             {{1, 1, ip}}},
    // Must stay as read: an address that spills over the empty cell beside it, whose
    // column holds values in the other rows.
    SheetCellsRow{"addressSpillingOverAnEmptyCell", {dejaVu, 11, Qt::black, Qt::white, QColor(0xd0d0d0), 18, 2},
             {70, 60, 140},
             {{{"Name"}, {"Note"}, {"Account"}},
              {{"Priya Khan"}, {"priya.khan@globex-industries.net"}, {""}},
              {{"Sven Berg"}, {"ok"}, {"acct_9QxT2mLp7RvZ"}},
              {{"Maria Doe"}, {"late"}, {"acct_Hk28VwPq0sLt"}},
              {{"Jane Roe"}, {"ok"}, {"acct_463KB5exNkVe"}}},
             {{1, 1, email}, {2, 2, account}, {3, 2, account}, {4, 2, account}}},
    // Must stay as read: phone and card numbers whose own spaces line up down a column.
    SheetCellsRow{"phonesAndCardsWithSpacesOfTheirOwn", {QStringLiteral("Cantarell"), 12, QColor(0x1f2328), Qt::white, QColor(), 20, 2},
             {76, 104, 140},
             {{{"Name"}, {"Phone"}, {"Card"}},
              {{"Priya Khan"}, {"+1 415 555 0132"}, {"4242 4242 4242 4242"}},
              {{"Sven Berg"}, {"+1 212 555 0187"}, {"5555 5555 5555 4444"}},
              {{"Maria Doe"}, {"+1 650 555 0199"}, {"4012 8888 8888 1881"}},
              {{"Jane Roe"}, {"+1 303 555 0144"}, {"4000 0566 5566 5556"}}},
             {{1, 1, phone}, {2, 1, phone}, {3, 1, phone}, {4, 1, phone},
              {1, 2, QStringLiteral("Card number")}, {2, 2, QStringLiteral("Card number")}, {3, 2, QStringLiteral("Card number")},
              {4, 2, QStringLiteral("Card number")}}}),
    test::rowName);

} // namespace
