#include "core/analysis/rules/sensitive_text_detector.h"
#include "core/analysis/recognition/text_recognizer.h"

#include "support/image_fixtures.h"
#include "support/recognized_lines.h"
#include "support/row_name.h"
#include "support/table_screen.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Screens as users capture them, set in typefaces of the tuning half: tables whose
// cells stand close together or wrap, and a terminal lying over a browser window.
// What the recogniser reads must keep to the cell or window it stands in, and each
// value must come out as a finding whose boxes cover all its ink.

const QString cantarell = QStringLiteral("Cantarell");

struct TableRow
{
    const char *name;
    TableStyle style;
    QList<int> widths;
    QList<QStringList> rows;
    QList<ExpectedValue> values;
    int valueLines = 1; ///< Each expected value's cell wraps onto at least this many lines.
};

class TableReadingTest : public ::testing::TestWithParam<TableRow> {};

QList<QRectF> boxesOf(const QList<Detection> &findings, const QString &label, QSize size)
{
    QList<QRectF> boxes;
    for (const Detection &finding : findings) {
        if (finding.label == label)
            boxes.append(pixelBox(finding.normalizedBounds, size));
    }
    return boxes;
}

/// How many pixels of the ink no box covers.
qsizetype inkOutside(const QList<QPoint> &ink, const QList<QRectF> &boxes)
{
    return std::count_if(ink.cbegin(), ink.cend(), [&boxes](const QPoint &p) {
        return std::none_of(boxes.cbegin(), boxes.cend(), [&p](const QRectF &box) { return box.contains(QPointF(p) + QPointF(0.5, 0.5)); });
    });
}

// Each line keeps to one cell, and each expected value gives findings of its rule that
// cover every pixel of its ink.
TEST_P(TableReadingTest, KeepsToCellsAndFindsEveryValueWhole)
{
    const TableRow &row = GetParam();
    const DrawnTable table = drawTable(row.style, row.widths, row.rows, QSize(1000, 560));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(table.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const QString read = allText(lines);

    for (const TextObservation &line : lines) {
        const QRectF box = pixelBox(line.normalizedBounds(), table.image.size());
        qsizetype cellsCrossed = 0;
        for (const QRect &cell : table.cells.front()) {
            if (box.left() < cell.right() - 2 && box.right() > cell.left() + 2)
                ++cellsCrossed;
        }
        EXPECT_LE(cellsCrossed, 1) << line.text().toStdString();
    }
    for (const ExpectedValue &value : row.values) {
        const QString cell = row.rows[value.row][value.column];
        ASSERT_GE(table.lines[value.row][value.column].size(), row.valueLines) << cell.toStdString();
        const QList<QRectF> boxes = boxesOf(findings, value.label, table.image.size());
        const QList<QPoint> &ink = table.ink[value.row][value.column];
        EXPECT_EQ(inkOutside(ink, boxes), 0) << cell.toStdString() << " of " << ink.size() << " pixels\n" << read.toStdString();
    }
}

const TableStyle ruledLight{cantarell, 13, QColor(0x1f2328), Qt::white, QColor(0xd0d7de), 8};
const TableStyle bareDark{cantarell, 13, QColor(0xd4d4d4), QColor(0x1e1e1e), QColor(), 10};

INSTANTIATE_TEST_SUITE_P(Rows, TableReadingTest, ::testing::Values(
    // A phone number and a card number in neighbouring cells of a row, parted by a rule.
    TableRow{"phoneBesideCardInARuledTable", ruledLight, {50, 98, 135, 60},
             {{QStringLiteral("Order"), QStringLiteral("Phone"), QStringLiteral("Card"), QStringLiteral("Total")},
              {QStringLiteral("A-1"), QStringLiteral("(923) 465-9125"), QStringLiteral("4994 3531 2474 9964"), QStringLiteral("$120.00")},
              {QStringLiteral("A-2"), QStringLiteral("(415) 555-0142"), QStringLiteral("4242 4242 4242 4242"), QStringLiteral("$80.50")}},
             {{1, 1, QStringLiteral("Phone number")}, {1, 2, QStringLiteral("Card number")},
              {2, 1, QStringLiteral("Phone number")}, {2, 2, QStringLiteral("Card number")}}},
    // A card number beside an account identifier in a table without rules, whose
    // columns show only as gaps that line up down the rows.
    TableRow{"cardBesideAccountInATableWithoutRules", bareDark, {70, 140, 170, 60},
             {{QStringLiteral("Name"), QStringLiteral("Card"), QStringLiteral("Account"), QStringLiteral("Status")},
              {QStringLiteral("Priya Khan"), QStringLiteral("4230-4185-4660-6144"), QStringLiteral("account_463KB5exNkVeGy"), QStringLiteral("active")},
              {QStringLiteral("Sven Berg"), QStringLiteral("5555-5555-5555-4444"), QStringLiteral("account_9QxT2mLp7RvZ"), QStringLiteral("past due")},
              {QStringLiteral("Maria Doe"), QStringLiteral("4012-8888-8888-1881"), QStringLiteral("account_Hk28VwPq0sLt"), QStringLiteral("trial")}},
             {{1, 1, QStringLiteral("Card number")}, {1, 2, QStringLiteral("Account/customer ID")},
              {2, 1, QStringLiteral("Card number")}, {2, 2, QStringLiteral("Account/customer ID")}}},
    // A customer table whose narrow columns wrap an e-mail address and an account
    // identifier inside the word and a phone number at a space.
    TableRow{"valuesWrappedInsideNarrowCells", ruledLight, {70, 90, 90, 70, 40},
             {{QStringLiteral("Name"), QStringLiteral("E-mail"), QStringLiteral("Account"), QStringLiteral("Phone"), QStringLiteral("Plan")},
              {QStringLiteral("Priya Khan"), QStringLiteral("priya.khan@globex.net"), QStringLiteral("account_463KB5exNkVeGy"),
               QStringLiteral("+1 406 309 4900"), QStringLiteral("Pro")},
              {QStringLiteral("Sven Berg"), QStringLiteral("sven.berg@initech.io"), QStringLiteral("account_9QxT2mLp7RvZ"),
               QStringLiteral("+1 212 555 0147"), QStringLiteral("Team")},
              {QStringLiteral("Jane Roe"), QStringLiteral("jane.roe@example.com"), QStringLiteral("account_Hk28VwPq0sLt"),
               QStringLiteral("+1 415 555 0142"), QStringLiteral("Free")}},
             {{1, 1, QStringLiteral("Email")}, {1, 2, QStringLiteral("Account/customer ID")}, {1, 3, QStringLiteral("Phone number")},
              {2, 1, QStringLiteral("Email")}, {2, 2, QStringLiteral("Account/customer ID")}, {2, 3, QStringLiteral("Phone number")},
              {3, 1, QStringLiteral("Email")}, {3, 2, QStringLiteral("Account/customer ID")}, {3, 3, QStringLiteral("Phone number")}},
             2},
    // Tokens and addresses wrapped inside the word over four to ten lines of narrow cells;
    // a token whose first line holds letters only is no name put before the rest.
    TableRow{"valuesWrappedOverManyLines", ruledLight, {70, 60, 64, 60},
             {{QStringLiteral("Name"), QStringLiteral("Token"), QStringLiteral("E-mail"), QStringLiteral("Key")},
              {QStringLiteral("Priya Khan"), QStringLiteral("ghp_x7Kq2mPz9Lr4Tn8Wv3Yb6Hc1Jd5Fg0Qo5GtY"),
               QStringLiteral("priya.khan.long@globex-industries.net"), QStringLiteral("sk-proj-4fGh7Jk9Lm2Np4Qr6St8Vw0Xy2Za4Bc6De8Fg")},
              {QStringLiteral("Sven Berg"), QStringLiteral("ghp_Ab3De5Gh7Jk9Mn2Pq4Rs6Tv8Wx0Yz1Bc3Df5"),
               QStringLiteral("sven.berg.accounts@initech-holdings.io"), QStringLiteral("ghp_WCaUqOIWsDywLv4gH0cjI4mHqcC6QjUktbom")},
              {QStringLiteral("Jane Roe"), QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd"),
               QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV"), QStringLiteral("n/a")}},
             {{1, 1, QStringLiteral("GitHub token")}, {1, 2, QStringLiteral("Email")}, {1, 3, QStringLiteral("OpenAI API key")},
              {2, 1, QStringLiteral("GitHub token")}, {2, 2, QStringLiteral("Email")}, {2, 3, QStringLiteral("GitHub token")},
              {3, 1, QStringLiteral("Stripe secret key")}, {3, 2, QStringLiteral("JWT")}},
             4},
    // Two phone numbers in neighbouring cells of one row, two pixels apart (a table's
    // default spacing), under a header whose cells are read apart.
    TableRow{"phonesInNeighbouringCellsOfOneRow", {QStringLiteral("DejaVu Sans"), 14, QColor(0x1f2328), Qt::white, QColor(), 1},
             {99, 100, 30},
             {{QStringLiteral("Office"), QStringLiteral("Mobile"), QStringLiteral("Ext")},
              {QStringLiteral("303.555.0144"), QStringLiteral("617-555-0123"), QStringLiteral("42")}},
             {{1, 0, QStringLiteral("Phone number")}, {1, 1, QStringLiteral("Phone number")}}},
    // A token wrapped over nine lines whose last line begins with a misread character
    // ("c" read as "¢"): the rest of its run is covered all the same.
    TableRow{"tokenWhoseLastLineBeginsMisread", {QStringLiteral("DejaVu Sans"), 12, QColor(0x1f2328), Qt::white, QColor(0xd0d7de), 8},
             {70, 60, 120},
             {{QStringLiteral("Setting"), QStringLiteral("Token"), QStringLiteral("Owner")},
              {QStringLiteral("Alerts bot"), QStringLiteral("xoxb-29596243587-735419182889-X4mncHh6bb2a8f3c2e1d9b7"), QStringLiteral("lkhan@initech.io")}},
             {{1, 1, QStringLiteral("Slack token")}},
             4}),
    test::rowName);

// A column of numbers one to a line (a gutter's line numbers, quantities) beside other
// text: its numbers are a column, never one value wrapped over its lines, so no finding
// reaches into it; a value wrapped one group to a line in a narrow cell is still found.
struct NumberScreen
{
    QImage image;
    QList<QPoint> valueInk; ///< The ink of a value wrapped in a cell, if any.
};

struct NumberColumnRow
{
    const char *name;
    std::function<NumberScreen()> draw;
    QRect numbers; ///< Where the column of numbers stands: no finding reaches into it.
    QString label; ///< The rule whose findings cover the value's ink.
};

class NumberColumnTest : public ::testing::TestWithParam<NumberColumnRow> {};

TEST_P(NumberColumnTest, ReadsNumbersOneToALineAsAColumn)
{
    const NumberColumnRow &row = GetParam();
    const NumberScreen screen = row.draw();
    const QImage &image = screen.image;
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const QString read = allText(lines);
    for (const Detection &finding : findings) {
        EXPECT_FALSE(pixelBox(finding.normalizedBounds, image.size()).intersects(row.numbers))
            << finding.label.toStdString() << " " << finding.matchedText.value_or(QString()).toStdString() << "\n" << read.toStdString();
    }
    EXPECT_EQ(inkOutside(screen.valueInk, boxesOf(findings, row.label, image.size())), 0) << read.toStdString();
}

// Lines of code, each after its number in `numbers` right-aligned in a gutter that ends
// at x = 44.
NumberScreen editor(const QStringList &numbers, QColor ground, QColor numberInk, QColor text)
{
    const QStringList code{QStringLiteral("import os"), QStringLiteral("from datetime import timedelta"), {},
                           QStringLiteral("RETRY_LIMIT = 3"), QStringLiteral("BATCH_SIZE = 250"), {},
                           QStringLiteral("def retry_delay(attempt):"), QStringLiteral("    return timedelta(seconds=2 ** attempt)"), {},
                           QStringLiteral("def run(batch, limit=10):"), QStringLiteral("    for i in range(0, len(batch), 50):"),
                           QStringLiteral("        send(batch[i:i + 50])"), QStringLiteral("    return len(batch) // 50 + 1"), {}};
    QImage image(700, 420, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    QFont mono = installedFont(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(15);
    painter.setFont(mono);
    const QFontMetricsF metrics(mono);
    for (qsizetype k = 0; k < code.size(); ++k) {
        const double y = 24 + 28 * double(k);
        const QString number = numbers.value(k);
        painter.setPen(numberInk);
        painter.drawText(QPointF(40 - metrics.horizontalAdvance(number), y), number);
        painter.setPen(text);
        painter.drawText(QPointF(64, y), code[k]);
    }
    return {image, {}};
}

// A file's line numbers from `first` on.
QStringList linesFrom(int first)
{
    QStringList numbers;
    for (int k = 0; k < 14; ++k)
        numbers.append(QString::number(first + k));
    return numbers;
}

// A card number wrapped one group of four digits to a line in a narrow cell.
NumberScreen cardInGroups()
{
    const TableStyle style{QStringLiteral("DejaVu Sans"), 13, QColor(0x1f2328), Qt::white, QColor(0xd0d7de), 8};
    const DrawnTable table = drawTable(style, {70, 34, 120},
                                       {{QStringLiteral("Name"), QStringLiteral("Card"), QStringLiteral("Phone")},
                                        {QStringLiteral("Priya Khan"), QStringLiteral("4230 4185 4660 6144"), QStringLiteral("+1 406 309 4900")}},
                                       QSize(400, 200));
    return {table.image, table.ink[1][1]};
}

INSTANTIATE_TEST_SUITE_P(Rows, NumberColumnTest, ::testing::Values(
    NumberColumnRow{"darkEditorFromLine12", [] { return editor(linesFrom(12), QColor(0x1e1e1e), QColor(0x858585), QColor(0xd4d4d4)); },
                    QRect(0, 0, 46, 420), {}},
    NumberColumnRow{"lightEditorFromLine1012", [] { return editor(linesFrom(1012), Qt::white, QColor(0x6e7781), QColor(0x1f2328)); },
                    QRect(0, 0, 46, 420), {}},
    // Short numbers that count nothing (quantities, or a gutter's numbers with digits
    // misread), which joined would pass a card number's check digit.
    NumberColumnRow{"threeDigitNumbersThatDoNotCount",
                    [] {
                        return editor({QStringLiteral("557"), QStringLiteral("410"), QStringLiteral("245"), QStringLiteral("192"),
                                       QStringLiteral("651")},
                                      Qt::white, QColor(0x6e7781), QColor(0x1f2328));
                    },
                    QRect(0, 0, 46, 420), {}},
    // Must stay as read: each line holds four digits that end where the cell ends.
    NumberColumnRow{"cardWrappedOneGroupToALine", cardInGroups, {}, QStringLiteral("Card number")}),
    test::rowName);

// A terminal lying over a browser window: the lines of the browser run on behind the
// terminal's edge. The terminal's secret is found and covered whole, and no finding
// starts on the text behind.
TEST(WindowReadingTest, TerminalOverABrowserKeepsToItsWindow)
{
    QImage image(1000, 460, QImage::Format_RGB32);
    image.fill(QColor(0x3c4043));
    QPainter painter(&image);
    const QRect browser(20, 20, 820, 420);
    painter.fillRect(browser, Qt::white);
    painter.fillRect(QRect(browser.topLeft(), QSize(browser.width(), 28)), QColor(0xdee1e6));
    QFont sans = installedFont(cantarell);
    sans.setPixelSize(14);
    painter.setFont(sans);
    painter.setPen(QColor(0x202124));
    painter.drawText(QPointF(30, 39), QStringLiteral("Release notes"));
    const QStringList paragraph{
        QStringLiteral("We improved start-up time on large projects and fixed the export dialog on small screens."),
        QStringLiteral("Teams can now share saved searches with every member of the workspace and restrict edits."),
        QStringLiteral("The billing page shows the invoices of the last twelve months and lets you download them."),
        QStringLiteral("Webhooks retry failed deliveries three times with an increasing delay before they fail."),
        QStringLiteral("The command line tool prints a warning when the configuration holds a deprecated key."),
        QStringLiteral("Saved reports open faster, and their charts keep the colours chosen for each series."),
    };
    for (qsizetype k = 0; k < paragraph.size(); ++k)
        painter.drawText(QPointF(44, 88 + 30 * k), paragraph[k]);

    const QRect terminal(380, 96, 600, 300);
    painter.fillRect(terminal, QColor(0x1e1e1e));
    painter.fillRect(QRect(terminal.topLeft(), QSize(terminal.width(), 26)), QColor(0x2d2d2d));
    painter.setPen(QColor(0xcccccc));
    painter.setFont(sans);
    painter.drawText(QPointF(terminal.left() + 10, terminal.top() + 18), QStringLiteral("sven@build-01: ~/shop"));
    QFont mono = installedFont(QStringLiteral("Hack"));
    mono.setPixelSize(13);
    painter.setFont(mono);
    painter.setPen(QColor(0xd4d4d4));
    const QString name = QStringLiteral("STRIPE_SECRET_KEY=");
    const QString key = QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd");
    const QStringList listing{QStringLiteral("$ cat .env"), QStringLiteral("DATABASE_HOST=db.internal"), name + key,
                              QStringLiteral("LOG_LEVEL=debug"), QStringLiteral("$ ")};
    const double x = terminal.left() + 8;
    QPointF keyBaseline;
    for (qsizetype k = 0; k < listing.size(); ++k) {
        const QPointF baseline(x, terminal.top() + 46 + 18 * k);
        painter.drawText(baseline, listing[k]);
        if (listing[k].endsWith(key))
            keyBaseline = baseline + QPointF(QFontMetricsF(mono).horizontalAdvance(name), 0);
    }
    painter.end();
    // The secret's line stands level with a line of the browser behind it.
    ASSERT_EQ(keyBaseline.y(), 88 + 30 * 3);

    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const QString read = allText(lines);
    const QList<QRectF> boxes = boxesOf(findings, QStringLiteral("Stripe secret key"), image.size());
    ASSERT_FALSE(boxes.isEmpty()) << read.toStdString();
    EXPECT_EQ(inkOutside(textInk(image.size(), mono, keyBaseline, key), boxes), 0) << read.toStdString();
    for (const Detection &finding : findings) {
        const QRectF box = pixelBox(finding.normalizedBounds, image.size());
        if (box.intersects(terminal)) {
            EXPECT_GE(box.left(), terminal.left() - 1) << finding.label.toStdString() << " " << finding.matchedText->toStdString();
        }
    }
    for (const TextObservation &line : lines) {
        const QRectF box = pixelBox(line.normalizedBounds(), image.size());
        if (box.bottom() > terminal.top() && box.top() < terminal.bottom()) {
            EXPECT_FALSE(box.left() < terminal.left() - 2 && box.right() > terminal.left() + 2) << line.text().toStdString();
        }
    }
}

// Two panes of a terminal split by a column of `│`, as a terminal multiplexer draws them:
// the left pane's lines run up to the bar and the right pane's start just after it. Each
// pane's value is found and covered whole, and no line runs across the bar.
TEST(SplitReadingTest, PanesOfASplitTerminalAreReadApart)
{
    QFont mono = installedFont(QStringLiteral("Hack"));
    mono.setPixelSize(13);
    const QFontMetricsF metrics(mono);
    const QString address = QStringLiteral("sven.berg@umbrella-corp.com");
    const QString key = QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd");
    const QStringList left{QStringLiteral("22:04:09 sshd session opened"), QStringLiteral("22:04:11 login user=") + address,
                           QStringLiteral("22:04:15 sshd session closed"), QStringLiteral("22:04:18 login user=") + address,
                           QStringLiteral("22:04:20 cron job finished")};
    const QStringList right{QStringLiteral("$ cat .env"), QStringLiteral("LOG_LEVEL=debug"), QStringLiteral("STRIPE_SECRET_KEY=") + key,
                            QStringLiteral("DATABASE_HOST=db.internal"), QStringLiteral("$ ")};
    const qsizetype paneWidth = left[1].size(); // the address's lines fill the left pane
    const double cell = metrics.horizontalAdvance(u'0');
    const double pitch = std::ceil(metrics.height());
    const double x = 8;
    const double bar = x + cell * (paneWidth + 0.5);

    QImage image(900, 40 + int(pitch) * left.size(), QImage::Format_RGB32);
    image.fill(QColor(0x1e1e1e));
    QPainter painter(&image);
    painter.setFont(mono);
    painter.setPen(QColor(0xd4d4d4));
    for (qsizetype k = 0; k < left.size(); ++k)
        painter.drawText(QPointF(x, 20 + metrics.ascent() + pitch * k), left[k].leftJustified(paneWidth) + u'│' + right[k]);
    painter.end();

    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const QString read = allText(lines);
    for (const TextObservation &line : lines) {
        const QRectF box = pixelBox(line.normalizedBounds(), image.size());
        EXPECT_FALSE(box.left() < bar - cell && box.right() > bar + cell) << line.text().toStdString();
    }
    const struct
    {
        qsizetype line;
        QString before;
        QString value;
        QString label;
    } values[]{{1, left[1].chopped(address.size()), address, QStringLiteral("Email")},
               {3, left[3].chopped(address.size()), address, QStringLiteral("Email")},
               {2, left[2].leftJustified(paneWidth) + u'│' + QStringLiteral("STRIPE_SECRET_KEY="), key, QStringLiteral("Stripe secret key")}};
    for (const auto &value : values) {
        const QPointF baseline(x + metrics.horizontalAdvance(value.before), 20 + metrics.ascent() + pitch * value.line);
        const QList<QPoint> ink = textInk(image.size(), mono, baseline, value.value);
        EXPECT_EQ(inkOutside(ink, boxesOf(findings, value.label, image.size())), 0) << value.value.toStdString() << "\n" << read.toStdString();
    }
}

// A `.env` listing in a terminal, cut off by the image's right edge as an area capture
// cuts it (or wrapped by the terminal itself at that edge). A line cut off there runs on
// only onto a line that goes on with it: each value's findings stay on its own line and
// cover what is visible of its secret, and the names of the settings stay readable.
struct CropRow
{
    const char *name;
    int width;                  ///< Where the image's right edge cuts the listing.
    QList<qsizetype> covered;   ///< The settings whose visible secret must be covered.
    bool terminalWraps = false; ///< The terminal wraps the lines at the edge itself.
    double left = 8;            ///< Where the lines start: left of the image, the left edge cuts them.
};

class CropReadingTest : public ::testing::TestWithParam<CropRow> {};

TEST_P(CropReadingTest, ClippedLinesStayApart)
{
    struct Setting
    {
        QString name; ///< with its "=", which a value's box may touch
        QString lead;
        QString secret;
        QString rest;
    };
    const QList<Setting> settings{
        {QStringLiteral("AWS_ACCESS_KEY_ID="), {}, QStringLiteral("AKIAQ3EGRTZ7XK4WBN2P"), {}},
        {QStringLiteral("AWS_SECRET_ACCESS_KEY="), {}, QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"), {}},
        {QStringLiteral("STRIPE_SECRET_KEY="), {}, QStringLiteral("sk_live_51HsW8xKLm9PvR4tZ8wYbN3cJd"), {}},
        {QStringLiteral("GITHUB_TOKEN="), {}, QStringLiteral("ghp_7aKq2Lm9Xw4Rt8VbN3cJd5Fg0Qs2Xa1Hc6Yz"), {}},
        {QStringLiteral("DATABASE_URL="), QStringLiteral("postgres://acme_admin:"), QStringLiteral("Wq8zLp2vR"),
         QStringLiteral("@db.internal.acme-corp.com:5432/orders")},
        {QStringLiteral("REDIS_URL="), QStringLiteral("redis://:"), QStringLiteral("hunter2redis"), QStringLiteral("@cache.internal:6379/0")},
        {QStringLiteral("stripe.api.key="), {}, QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc"), {}}};
    const CropRow &row = GetParam();
    QFont mono = installedFont(QStringLiteral("Hack"));
    mono.setPixelSize(13);
    const QFontMetricsF metrics(mono);
    const double x = row.left, pitch = 18, cell = metrics.horizontalAdvance(u'0');
    const int columns = row.terminalWraps ? int((row.width - x) / cell) : INT_MAX;
    QImage image(row.width, 220, QImage::Format_RGB32);
    image.fill(QColor(0x1e1e1e));
    QPainter painter(&image);
    painter.setFont(mono);
    painter.setPen(QColor(0xd4d4d4));
    painter.drawText(QPointF(x, 20), QStringLiteral("$ cat .env"));
    // The ink of characters [from, to) of a setting's line, over the rows it takes.
    QList<double> firstBaselines;
    const auto inkOf = [&](qsizetype k, qsizetype from, qsizetype to) {
        QList<QPoint> ink;
        for (qsizetype at = from; at < to;) {
            const qsizetype rowStart = at - at % columns, end = std::min<qsizetype>(to, rowStart + qsizetype(columns));
            ink += textInk(image.size(), mono, QPointF(x + cell * double(at - rowStart), firstBaselines[k] + pitch * double(at / columns)),
                           (settings[k].name + settings[k].lead + settings[k].secret + settings[k].rest).mid(at, end - at));
            at = end;
        }
        return ink;
    };
    double baseline = 20;
    for (const Setting &setting : settings) {
        baseline += pitch;
        firstBaselines.append(baseline);
        const QString line = setting.name + setting.lead + setting.secret + setting.rest;
        for (qsizetype at = 0; at < line.size(); at += columns) {
            painter.drawText(QPointF(x, baseline), line.mid(at, columns));
            if (at + columns < line.size())
                baseline += pitch;
        }
    }
    painter.end();

    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const QString read = allText(lines);
    QList<QRectF> boxes;
    for (const Detection &finding : findings) {
        boxes.append(pixelBox(finding.normalizedBounds, image.size()));
        EXPECT_LT(boxes.last().height(), 1.5 * pitch) << finding.matchedText->toStdString() << "\n" << read.toStdString();
    }
    for (qsizetype k = 0; k < settings.size(); ++k) {
        const QList<QPoint> name = inkOf(k, 0, settings[k].name.size() - 1);
        EXPECT_EQ(name.size() - inkOutside(name, boxes), 0) << settings[k].name.toStdString() << "\n" << read.toStdString();
        if (!row.covered.contains(k))
            continue;
        const qsizetype start = settings[k].name.size() + settings[k].lead.size();
        const QList<QPoint> secret = inkOf(k, start, start + settings[k].secret.size());
        EXPECT_EQ(inkOutside(secret, boxes), 0) << settings[k].secret.toStdString() << "\n" << read.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CropReadingTest, ::testing::Values(
    // Cut through the keys: every line runs off the edge.
    CropRow{"croppedThroughTheKeys", 300, {0, 1, 2, 3, 6}},
    // Cut further right: the passwords of the connection URLs show too.
    CropRow{"croppedThroughTheUrls", 420, {0, 1, 2, 3, 4, 5, 6}},
    // The terminal itself wraps its long lines at the image's edge: each value goes on
    // at the start of the next line, and its findings cover every part.
    CropRow{"terminalWrapsBeforeTheEdge", 420, {0, 1, 2, 3, 4, 5, 6}, true},
    CropRow{"terminalWrapsRightAtTheEdge", 408, {0, 1, 2, 3, 4, 6}, true},
    // Cut by the left edge too, through the names: the ends of the tokens are found.
    CropRow{"croppedThroughTheNamesOnTheLeft", 300, {2, 3, 4, 5, 6}, false, -220}),
    test::rowName);

} // namespace
