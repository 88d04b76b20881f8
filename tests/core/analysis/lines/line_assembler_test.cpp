#include "core/analysis/lines/line_assembler.h"

#include "core/analysis/layout/text_layout.h"
#include "support/image_fixtures.h"
#include "support/row_name.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// One rendered line and the characters Tesseract would report for a reading of it:
// `reading` lists each character and whether it begins a word, placed where the
// rendered text has it (characters of the reading that are not in the text go where
// `at` says).
struct Scene
{
    TextCanvas canvas;
    InkMap ink;
    QRect band;
};

Scene render(const QString &text, const QString &family, int pixelSize)
{
    Scene scene{renderLines({{TextPiece{text, true}}}, family, pixelSize, QColor(0x1f2328), Qt::white), {}, {}};
    scene.ink = InkMap(scene.canvas.image);
    const TextLayout layout(scene.ink);
    EXPECT_EQ(layout.regions().size(), 1);
    scene.band = layout.regions().value(0).box;
    return scene;
}

// Symbols at the positions of `text`'s characters in the rendered line; a space in
// `words` marks where Tesseract began a word.
QList<PageSymbol> symbolsFor(const QString &text, const QString &words, const QString &family, int pixelSize,
                             const QRect &lineBox, double confidence = 0.999)
{
    QFont font = installedFont(family);
    font.setPixelSize(pixelSize);
    const QFontMetricsF metrics(font);
    QList<PageSymbol> symbols;
    bool startsWord = true;
    qsizetype w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double left = lineBox.left() + metrics.horizontalAdvance(text.left(i));
        const double width = metrics.horizontalAdvance(text.mid(i, 1));
        if (text[i] == QLatin1Char(' ')) {
            startsWord = true;
            continue;
        }
        while (w < words.size() && words[w] == QLatin1Char(' ')) {
            startsWord = true;
            ++w;
        }
        symbols.append({text.mid(i, 1), QRectF(left, lineBox.top(), width, lineBox.height()), confidence, startsWord});
        startsWord = false;
        ++w;
    }
    return symbols;
}

bool coversInk(const RecognizedLine &line, qsizetype start, qsizetype end, const QList<QPoint> &ink)
{
    QRectF box;
    for (const PixelCharacter &character : line.characters) {
        if (character.range.location >= start && character.range.end() <= end)
            box = box.isNull() ? character.box : box.united(character.box);
    }
    return std::all_of(ink.begin(), ink.end(), [&box](const QPoint &p) { return box.contains(QPointF(p) + QPointF(0.5, 0.5)); });
}

const QString mono = QStringLiteral("DejaVu Sans Mono");
const QString sans = QStringLiteral("DejaVu Sans");

TEST(LineAssemblerTest, SpaceInsideAMonospaceTokenIsNoWordBreak)
{
    const QString text = QStringLiteral("token xoxb-43617442055-471512962119 end");
    const Scene scene = render(text, mono, 13);
    // Tesseract broke the token after its first group of digits.
    const QString reading = QStringLiteral("token xoxb-43617442055 -471512962119 end");
    const RecognizedLine line = LineAssembler(scene.ink, scene.band)
                                    .assemble(symbolsFor(text, reading, mono, 13, scene.canvas.lines[0].box));
    EXPECT_EQ(line.text, text);
}

TEST(LineAssemblerTest, WordGapWithoutASpaceIsAWordBreak)
{
    const QString text = QStringLiteral("Card 4111 1111 1111 1111");
    const Scene scene = render(text, sans, 14);
    const RecognizedLine line = LineAssembler(scene.ink, scene.band)
                                    .assemble(symbolsFor(text, QStringLiteral("Card 4111111111111111"), sans, 14,
                                                         scene.canvas.lines[0].box));
    EXPECT_EQ(line.text, text);
}

TEST(LineAssemblerTest, StrokeInAGapIsAnUnderscore)
{
    const QString text = QStringLiteral("AWS_ACCESS_KEY_ID=1");
    const Scene scene = render(text, mono, 14);
    // Tesseract read the underscores as spaces: it reported no character for them.
    QList<PageSymbol> symbols = symbolsFor(text, QStringLiteral("AWS ACCESS KEY ID=1"), mono, 14, scene.canvas.lines[0].box);
    symbols.removeIf([](const PageSymbol &symbol) { return symbol.text == QStringLiteral("_"); });
    EXPECT_EQ(LineAssembler(scene.ink, scene.band).assemble(symbols).text, text);
}

// The doubled letters Tesseract is sure of ("cc") stay.
TEST(LineAssemblerTest, CharacterOnNoInkIsDropped)
{
    const QString text = QStringLiteral("Account acct_9fQ2xW7");
    const Scene scene = render(text, sans, 14);
    QList<PageSymbol> symbols = symbolsFor(text, text, sans, 14, scene.canvas.lines[0].box);
    // A doubtful quote mark far to the right of the last glyph.
    const QRectF last = symbols.last().box;
    symbols.append({QStringLiteral("\u2019"), last.translated(3 * last.width(), 0), 0.86, false});
    EXPECT_EQ(LineAssembler(scene.ink, scene.band).assemble(symbols).text, text);
}

struct InventedEndRow {
    const char *name;
    QString mark;
    bool atEnd;
    QString text;
    QString family;
    int pixelSize;
};

class InventedEndTest : public ::testing::TestWithParam<InventedEndRow> {};

// A doubtful mark Tesseract read at an end of the line, over the ink of the glyph
// beside it, is dropped.
TEST_P(InventedEndTest, MarkOverTheEndGlyphIsDropped)
{
    const InventedEndRow &row = GetParam();
    const Scene scene = render(row.text, row.family, row.pixelSize);
    QList<PageSymbol> symbols = symbolsFor(row.text, row.text, row.family, row.pixelSize, scene.canvas.lines[0].box);
    const QRectF glyph = row.atEnd ? symbols.last().box : symbols.first().box;
    const PageSymbol mark{row.mark, QRectF(glyph.center().x(), glyph.top(), glyph.width() / 2, glyph.height()), 0.94, !row.atEnd};
    if (row.atEnd) {
        symbols.append(mark);
    } else {
        symbols.first().startsWord = false;
        symbols.prepend(mark);
    }
    EXPECT_EQ(LineAssembler(scene.ink, scene.band).assemble(symbols).text, row.text);
}

const QString keyLine = QStringLiteral("here is the key AKIAPOTNT81ZGK7U0Y6P");

INSTANTIATE_TEST_SUITE_P(Rows, InventedEndTest, ::testing::Values(
    InventedEndRow{"hyphenAtTheEnd", QStringLiteral("-"), true, keyLine, sans, 14},
    InventedEndRow{"hyphenAtTheStart", QStringLiteral("-"), false, keyLine, sans, 14},
    InventedEndRow{"tildeAtTheEnd", QStringLiteral("~"), true, keyLine, sans, 14},
    InventedEndRow{"underscoreOnTheFootOfAG", QStringLiteral("_"), true, QStringLiteral("support17@mail.example.org"),
                   QStringLiteral("Oxygen-Sans"), 13}),
    test::rowName);

struct ReadTwiceRow {
    const char *name;
    double firstConfidence;
    double secondConfidence;
};

class FirstLetterReadTwiceTest : public ::testing::TestWithParam<ReadTwiceRow> {};

// Tesseract read the first "c" a second time at the left edge of its ink, one of the
// two times doubtfully.
TEST_P(FirstLetterReadTwiceTest, IsOneLetter)
{
    const ReadTwiceRow &row = GetParam();
    const QString text = QStringLiteral("customer_6SotFDtZ1MrT");
    const Scene scene = render(text, sans, 14);
    QList<PageSymbol> symbols = symbolsFor(text, text, sans, 14, scene.canvas.lines[0].box);
    const QRectF first = symbols.first().box;
    symbols.first().confidence = row.secondConfidence;
    symbols.first().startsWord = false;
    symbols.prepend({QStringLiteral("c"), QRectF(first.left() - 1, first.top(), 1, first.height()), row.firstConfidence, true});
    EXPECT_EQ(LineAssembler(scene.ink, scene.band).assemble(symbols).text, text);
}

INSTANTIATE_TEST_SUITE_P(Rows, FirstLetterReadTwiceTest, ::testing::Values(
    ReadTwiceRow{"firstDoubtful", 0.89, 0.999},
    ReadTwiceRow{"secondDoubtful", 0.96, 0.91}),
    test::rowName);

struct CellReadTwiceRow {
    const char *name;
    QString cell;   ///< the text from the cell read twice on
    QString second; ///< what it was read as besides
    QString expected;
    /// The columns of the two readings' boxes, in widths of the cell's own box from its
    /// left: the second over the right half of the first, unless the row says.
    double firstLeft = 0, firstRight = 1, secondLeft = 0.5, secondRight = 1;
};

class CellReadTwiceTest : public ::testing::TestWithParam<CellReadTwiceRow> {};

// Tesseract read one cell of a monospace line a second time, as sure, over the same
// columns: a look-alike or the other case is one glyph; another letter stays.
TEST_P(CellReadTwiceTest, IsOneGlyphWhenReadAlike)
{
    const CellReadTwiceRow &row = GetParam();
    const QString text = QStringLiteral("KEY=sk_live_zw661yl4yDt7W7flJzagiMOc");
    const Scene scene = render(text, mono, 13);
    QList<PageSymbol> symbols = symbolsFor(text, text, mono, 13, scene.canvas.lines[0].box, 0.93);
    const qsizetype cell = text.indexOf(row.cell);
    const QRectF box = symbols[cell].box;
    const auto columns = [&box](double left, double right) {
        return QRectF(box.left() + left * box.width(), box.top(), (right - left) * box.width(), box.height());
    };
    symbols[cell].box = columns(row.firstLeft, row.firstRight);
    symbols.insert(cell + 1, {row.second, columns(row.secondLeft, row.secondRight), 0.93, false});
    EXPECT_EQ(LineAssembler(scene.ink, scene.band).assemble(symbols).text, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, CellReadTwiceTest, ::testing::Values(
    // The stem of an "l" beside an underscore, and the stem with the underscore's stroke.
    CellReadTwiceRow{"stemAndItsFoot", QStringLiteral("live"), QStringLiteral("L"), QStringLiteral("KEY=sk_live_zw661yl4yDt7W7flJzagiMOc")},
    // Boxes that reach past the glyph's ink on either side overlap on the ink alone.
    CellReadTwiceRow{"boxesReachingPastTheInk", QStringLiteral("live"), QStringLiteral("1"), QStringLiteral("KEY=sk_live_zw661yl4yDt7W7flJzagiMOc"),
                     -0.5, 0.5, 0.1, 1.0},
    CellReadTwiceRow{"otherCase", QStringLiteral("W7f"), QStringLiteral("w"), QStringLiteral("KEY=sk_live_zw661yl4yDt7W7flJzagiMOc")},
    CellReadTwiceRow{"otherLetterStays", QStringLiteral("agiM"), QStringLiteral("o"), QStringLiteral("KEY=sk_live_zw661yl4yDt7W7flJzaogiMOc")}),
    test::rowName);

struct LeftOutMarkRow {
    const char *name;
    QString text;
    /// The text as read, with the marks Tesseract left out.
    QString reading;
    QString expected;
};

class LeftOutMarkTest : public ::testing::TestWithParam<LeftOutMarkRow> {};

// A dot between the glyphs of a monospace line that Tesseract left out is a full stop;
// a comma, or a dot beside a blank cell, is no full stop between glyphs.
TEST_P(LeftOutMarkTest, FullStopBetweenGlyphsIsPutBack)
{
    const LeftOutMarkRow &row = GetParam();
    const Scene scene = render(row.text, mono, 17);
    QList<PageSymbol> symbols = symbolsFor(row.text, row.text, mono, 17, scene.canvas.lines[0].box);
    symbols.removeIf([&](const PageSymbol &symbol) { return row.reading.count(symbol.text) < row.text.count(symbol.text); });
    EXPECT_EQ(LineAssembler(scene.ink, scene.band).assemble(symbols).text, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, LeftOutMarkTest, ::testing::Values(
    LeftOutMarkRow{"dotsOfAPhone", QStringLiteral("SUPPORT_PHONE=649.973.9928"), QStringLiteral("SUPPORT_PHONE=6499739928"),
                   QStringLiteral("SUPPORT_PHONE=649.973.9928")},
    LeftOutMarkRow{"commas", QStringLiteral("total 1,250,000 rows"), QStringLiteral("total 1250000 rows"), QStringLiteral("total 1250000 rows")},
    LeftOutMarkRow{"dotsBesideABlank", QStringLiteral("cd .. && ls"), QStringLiteral("cd && ls"), QStringLiteral("cd && ls")}),
    test::rowName);

TEST(LineAssemblerTest, NarrowGapBesideAnAtSignIsNoWordBreak)
{
    const QString text = QStringLiteral("mail me at li.doe91@globex.net");
    const Scene scene = render(text, sans, 14);
    // Tesseract began a word at the "@".
    const QList<PageSymbol> symbols = symbolsFor(text, QStringLiteral("mail me at li.doe91 @globex.net"), sans, 14, scene.canvas.lines[0].box);
    EXPECT_EQ(LineAssembler(scene.ink, scene.band).assemble(symbols).text, text);
}

TEST(LineAssemblerTest, BoxesCoverTheInkOfEveryCharacter)
{
    const QString text = QStringLiteral("Token ghp_rTy7QwKx2mZ9");
    const Scene scene = render(text, sans, 12);
    QList<PageSymbol> symbols = symbolsFor(text, text, sans, 12, scene.canvas.lines[0].box);
    // Tesseract's boxes are approximate: shift them all by a third of a character.
    for (PageSymbol &symbol : symbols)
        symbol.box.translate(symbol.box.width() / 3, 0);
    const RecognizedLine line = LineAssembler(scene.ink, scene.band).assemble(symbols);
    ASSERT_EQ(line.text, text);
    EXPECT_TRUE(coversInk(line, 0, text.size(), scene.canvas.lines[0].pieceInk.first()));
    // Each character's box lies inside the line box.
    for (const PixelCharacter &character : line.characters)
        EXPECT_TRUE(line.box.contains(character.box));
}

TEST(LineAssemblerTest, ConfidenceFallsWithDoubtfulCharacters)
{
    const QString text = QStringLiteral("Deploy finished");
    const Scene scene = render(text, sans, 14);
    const QRect lineBox = scene.canvas.lines[0].box;
    const double sure = LineAssembler(scene.ink, scene.band).assemble(symbolsFor(text, text, sans, 14, lineBox)).confidence;
    QList<PageSymbol> doubtful = symbolsFor(text, text, sans, 14, lineBox);
    doubtful[3].confidence = 0.8;
    doubtful[9].confidence = 0.85;
    const double unsure = LineAssembler(scene.ink, scene.band).assemble(doubtful).confidence;
    EXPECT_GE(sure, 0.8);
    EXPECT_LT(unsure, 0.8);
    EXPECT_GE(unsure, 0.0);
    EXPECT_LE(sure, 1.0);
}

} // namespace
