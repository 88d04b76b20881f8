#include "core/analysis/recognition/text_recognizer.h"

#include "core/detection/core_error.h"
#include "support/image_fixtures.h"
#include "support/recognized_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

const QString sans = QStringLiteral("DejaVu Sans");
const QString mono = QStringLiteral("DejaVu Sans Mono");

TextPiece plain(const QString &text) { return {text, false}; }
TextPiece recorded(const QString &text) { return {text, true}; }

// The recognised line whose text contains `part`, or nullptr.
const TextObservation *lineWith(const QList<TextObservation> &lines, const QString &part)
{
    for (const TextObservation &line : lines) {
        if (line.text().contains(part))
            return &line;
    }
    return nullptr;
}

// Clear words in a light page: recognised exactly, in reading order, boxes flipped.
class RecognizedPageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_canvas = new TextCanvas(renderLines({{plain(QStringLiteral("Quarterly report draft"))},
                                               {plain(QStringLiteral("Send it to ")), recorded(QStringLiteral("maria.lopez@example.com"))},
                                               {plain(QStringLiteral("Total due 4821 euros"))}},
                                              sans, 16, QColor(0x1f2328), Qt::white));
        s_lines = new QList<TextObservation>(OCRTextRecognizer().recognizeTextSync(s_canvas->image));
    }
    static void TearDownTestSuite()
    {
        delete s_canvas;
        delete s_lines;
    }
    static inline TextCanvas *s_canvas = nullptr;
    static inline QList<TextObservation> *s_lines = nullptr;
};

TEST_F(RecognizedPageTest, ReadsEachLineInReadingOrder)
{
    ASSERT_EQ(s_lines->size(), 3) << allText(*s_lines).toStdString();
    for (qsizetype i = 0; i < s_lines->size(); ++i) {
        EXPECT_EQ((*s_lines)[i].text(), s_canvas->lines[i].text);
        EXPECT_FALSE((*s_lines)[i].text().trimmed().isEmpty());
        EXPECT_GE((*s_lines)[i].confidence(), 0.0);
        EXPECT_LE((*s_lines)[i].confidence(), 1.0);
    }
}

TEST_F(RecognizedPageTest, BoxesHaveTheirOriginAtTheBottomLeft)
{
    ASSERT_EQ(s_lines->size(), 3);
    // The first line is at the top of the image: the highest normalised y.
    EXPECT_GT((*s_lines)[0].normalizedBounds().minY(), (*s_lines)[1].normalizedBounds().maxY());
    EXPECT_GT((*s_lines)[1].normalizedBounds().minY(), (*s_lines)[2].normalizedBounds().maxY());
    for (qsizetype i = 0; i < s_lines->size(); ++i) {
        const QRectF box = pixelBox((*s_lines)[i].normalizedBounds(), s_canvas->image.size());
        EXPECT_TRUE(box.contains(QRectF(s_canvas->lines[i].box).center())) << i;
    }
}

TEST_F(RecognizedPageTest, RangeCallbackFollowsItsRules)
{
    ASSERT_EQ(s_lines->size(), 3);
    const TextObservation &line = (*s_lines)[0]; // "Quarterly report draft"
    const TextBoundsResolver &resolve = line.boundsResolver();
    ASSERT_TRUE(resolve);
    // Only spaces: nothing, so that a finding falls back to the line.
    EXPECT_FALSE(resolve(TextRange{9, 1}).has_value());
    EXPECT_EQ(line.boundsFor(9, 10).precision, DetectionBoundsPrecision::lineFallback);
    // First and last word: one box spanning both and the space between.
    const auto first = resolve(TextRange{0, 9});
    const auto last = resolve(TextRange{17, 5});
    const auto both = resolve(TextRange{0, 22});
    ASSERT_TRUE(first && last && both);
    EXPECT_LE(both->minX(), first->minX());
    EXPECT_GE(both->maxX(), last->maxX());
    EXPECT_LT(first->maxX(), last->minX());
    // A range inside one word gives a box inside the line's.
    const auto part = resolve(TextRange{10, 6});
    ASSERT_TRUE(part);
    EXPECT_GE(part->minX(), first->maxX());
    EXPECT_LE(part->maxX(), last->minX());
}

TEST_F(RecognizedPageTest, ValueBoxCoversAllItsInk)
{
    const TextObservation *line = lineWith(*s_lines, QStringLiteral("maria.lopez@example.com"));
    ASSERT_NE(line, nullptr) << allText(*s_lines).toStdString();
    const qsizetype start = line->text().indexOf(QStringLiteral("maria"));
    const TextPartBounds part = line->boundsFor(start, start + 23);
    EXPECT_EQ(part.precision, DetectionBoundsPrecision::tight);
    const QRectF box = pixelBox(part.bounds, s_canvas->image.size());
    for (const QPoint &p : s_canvas->lines[1].pieceInk.first())
        ASSERT_TRUE(box.contains(QPointF(p) + QPointF(0.5, 0.5))) << p.x() << "," << p.y();
}

TEST(TextRecognizerTest, ImageWithoutTextGivesNoLines)
{
    QImage blank(640, 400, QImage::Format_RGB32);
    blank.fill(QColor(0xf3f4f6));
    EXPECT_TRUE(OCRTextRecognizer().recognizeTextSync(blank).isEmpty());
    QImage empty(4, 4, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    EXPECT_TRUE(OCRTextRecognizer().recognizeTextSync(empty).isEmpty());
}

TEST(TextRecognizerTest, NullImageFails)
{
    try {
        OCRTextRecognizer().recognizeTextSync(QImage());
        FAIL() << "a null image has no text to recognise";
    } catch (const VelmoraCoreException &exception) {
        EXPECT_EQ(exception.error(), VelmoraCoreError::textRecognitionFailed);
    }
    const QFuture<QList<TextObservation>> future = OCRTextRecognizer().recognizeText(QImage(), ImageOrientation::up, {});
    EXPECT_THROW(future.result(), VelmoraCoreException);
}

TEST(TextRecognizerTest, FourConcurrentRecognitionsAgree)
{
    const TextCanvas canvas = renderLines({{plain(QStringLiteral("Deploy key rotated by ops at 09:41"))},
                                           {plain(QStringLiteral("export API_TOKEN=tk_4f9Qx7Rw2Ez8Yb"))}},
                                          mono, 14, QColor(0xd4d4d4), QColor(0x1e1e1e));
    const OCRTextRecognizer recognizer;
    QList<QFuture<QList<TextObservation>>> futures;
    for (int i = 0; i < 4; ++i)
        futures.append(recognizer.recognizeText(ImportedImage{canvas.image}));
    const QList<TextObservation> first = futures.first().result();
    ASSERT_FALSE(first.isEmpty());
    for (const auto &future : futures) {
        const QList<TextObservation> lines = future.result();
        ASSERT_EQ(lines, first);
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].boundsFor(0, lines[i].text().size()), first[i].boundsFor(0, first[i].text().size()));
    }
}

TEST(TextRecognizerTest, ReadsLightTextOnDarkAndADarkPanelInALightPage)
{
    TextCanvas canvas = renderLines({{plain(QStringLiteral("Settings saved for workspace"))},
                                     {plain(QStringLiteral("placeholder"))},
                                     {plain(QStringLiteral("DATABASE_URL=postgres://db.internal:5432/app"))}},
                                    mono, 14, QColor(0x1f2328), Qt::white);
    // The last line sits in a dark code panel, light on dark.
    const QRect panel = canvas.lines[2].box.adjusted(-12, -8, 12, 8);
    QPainter painter(&canvas.image);
    painter.fillRect(canvas.lines[1].box.adjusted(-4, -4, 4, 4), Qt::white);
    painter.fillRect(panel, QColor(0x0d1117));
    QFont font = installedFont(mono);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0xe6edf3));
    painter.drawText(QPointF(canvas.lines[2].box.left(), canvas.lines[2].box.top() + QFontMetricsF(font).ascent()),
                     canvas.lines[2].text);
    painter.end();
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    EXPECT_NE(lineWith(lines, QStringLiteral("Settings saved for workspace")), nullptr) << allText(lines).toStdString();
    EXPECT_NE(lineWith(lines, QStringLiteral("DATABASE_URL=postgres://db.internal:5432/app")), nullptr)
        << allText(lines).toStdString();

    const TextCanvas dark = renderLines({{plain(QStringLiteral("Connected to staging cluster"))}}, sans, 13,
                                        QColor(0xcccccc), QColor(0x252526));
    EXPECT_EQ(allText(OCRTextRecognizer().recognizeTextSync(dark.image)), QStringLiteral("Connected to staging cluster"));
}

TEST(TextRecognizerTest, MonospaceTokenIsNotSplitAndKeepsItsUnderscores)
{
    const QString token = QStringLiteral("xoxb-4361744205-4715129621-Rw7kTq9mZx3HvYc");
    const TextCanvas canvas = renderLines({{plain(QStringLiteral("SLACK_BOT_TOKEN=")), recorded(token)}}, mono, 13,
                                          QColor(0xd4d4d4), QColor(0x1e1e1e));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    ASSERT_EQ(lines.size(), 1) << allText(lines).toStdString();
    const QString &text = lines.first().text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("SLACK_BOT_TOKEN=xoxb-"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char(' '))) << text.toStdString();
    EXPECT_EQ(text.size(), canvas.lines.first().text.size()) << text.toStdString();
}

TEST(TextRecognizerTest, OrientationIsAppliedBeforeReading)
{
    const TextCanvas canvas = renderLines({{plain(QStringLiteral("Turned screenshot text"))}}, sans, 16, Qt::black, Qt::white,
                                          QSize(420, 80));
    // Stored turned counter-clockwise; shown turned clockwise.
    const QImage stored = storedForOrientation(canvas.image, 6);
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(stored, ImageOrientation::right);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().text(), QStringLiteral("Turned screenshot text"));
    // The box is in the coordinates of the upright image.
    const QRectF box = pixelBox(lines.first().normalizedBounds(), canvas.image.size());
    EXPECT_TRUE(box.contains(QRectF(canvas.lines.first().box).center()));
}

} // namespace
