#include "core/analysis/rules/sensitive_text_detector.h"
#include "core/analysis/recognition/text_recognizer.h"

#include "support/image_fixtures.h"
#include "support/recognized_lines.h"
#include "support/row_name.h"

#include <QFontMetricsF>
#include <QMap>
#include <QPainter>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Screens set in typefaces other than DejaVu (Cantarell for the interface, Hack for
// code), read by the real recogniser and searched by the default rules: what a user
// shows must come out as a whole finding that needs no check.

const QString cantarell = QStringLiteral("Cantarell");
const QString hack = QStringLiteral("Hack");

struct ValueRow {
    const char *name;
    QString family;
    int pixelSize;
    QColor ink;
    QColor ground;
    QString lead;   ///< text before the value on its line
    QString value;
    QString label;  ///< the finding's rule
    QString prefix; ///< what its matched text must begin with
};

class TypefaceValueTest : public ::testing::TestWithParam<ValueRow> {};

// The value gives a finding of its rule whose matched text begins with the exact prefix
// and whose box covers every pixel of its ink.
TEST_P(TypefaceValueTest, GivesAWholeFinding)
{
    const ValueRow &row = GetParam();
    const TextCanvas canvas = renderLines({{TextPiece{row.lead, false}, TextPiece{row.value, true}}}, row.family,
                                          row.pixelSize, row.ink, row.ground, QSize(1500, 0));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const auto finding = std::find_if(findings.cbegin(), findings.cend(), [&row](const Detection &d) { return d.label == row.label; });
    ASSERT_NE(finding, findings.cend()) << allText(lines).toStdString();
    EXPECT_TRUE(finding->matchedText.value_or(QString()).startsWith(row.prefix)) << finding->matchedText->toStdString();
    const QRectF box = pixelBox(finding->normalizedBounds, canvas.image.size());
    const QList<QPoint> &ink = canvas.lines.front().pieceInk.front();
    const auto outside = std::count_if(ink.cbegin(), ink.cend(), [&box](const QPoint &p) { return !box.contains(QPointF(p) + QPointF(0.5, 0.5)); });
    EXPECT_EQ(outside, 0) << allText(lines).toStdString();
}

const QColor darkInk(0x1f2328);
const QColor solarizedInk(0x93a1a1);
const QColor solarizedGround(0x002b36);
const QColor lightInk(0xd4d4d4);
const QColor darkGround(0x1e1e1e);
const QString dejaVu = QStringLiteral("DejaVu Sans");
const QString phone1 = QStringLiteral("212-555-0187");
const QString phone2 = QStringLiteral("415-555-0176");
const QString phone3 = QStringLiteral("303.555.0144");
const QString account = QStringLiteral("acct_1MqT8x2eZvKa9Lb");
const QString stripeKey = QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd");

INSTANTIATE_TEST_SUITE_P(Rows, TypefaceValueTest, ::testing::Values(
    // Underscores that touch the letters beside them.
    ValueRow{"underscoresTouchingLetters", cantarell, 12, solarizedInk, solarizedGround, QStringLiteral("STRIPE_KEY="),
             QStringLiteral("sk_test_KOFoaiDqpOZG4Jqplduc4vYH"), QStringLiteral("Stripe secret key"), QStringLiteral("sk_test_")},
    // A narrow word space before a key.
    ValueRow{"narrowSpaceBeforeKey", cantarell, 14, darkInk, Qt::white, QStringLiteral("here is the staging key "),
             QStringLiteral("AKIAAKCOYA5VBA1IU1YV"), QStringLiteral("AWS key"), QStringLiteral("AKIA")},
    // A word space hardly wider than the gaps between letters, in a tightly set bubble.
    ValueRow{"wordSpaceOnePixelWiderThanLetterGaps", cantarell, 12, QColor(0xeee8d5), QColor(0x073642),
             QStringLiteral("here is the staging key "), QStringLiteral("AKIAUK3WDVXPTWYNIEHY"), QStringLiteral("AWS key"), QStringLiteral("AKIA")},
    // A zero with a dot inside, read as "@" or kept apart from the letters beside it.
    ValueRow{"dottedZerosInKey", hack, 13, QColor(0xd4d4d4), QColor(0x1e1e1e), QStringLiteral("export AWS_ACCESS_KEY_ID="),
             QStringLiteral("AKIAIZL6KGZHS7N07JKO"), QStringLiteral("AWS key"), QStringLiteral("AKIA")},
    // A thin monospace typeface, whose glyphs stand as far apart as a narrow word space.
    ValueRow{"thinMonospaceGlyphsFarApart", QStringLiteral("FreeMono"), 12, QColor(0xd4d4d4), QColor(0x111111),
             QStringLiteral("AWS_ACCESS_KEY_ID="), QStringLiteral("AKIA4S3SDV3CFU21IXMO"), QStringLiteral("AWS key"), QStringLiteral("AKIA")},
    // Capital I and small l, told apart by their height.
    ValueRow{"capitalIAfterA", cantarell, 13, darkInk, Qt::white, QStringLiteral("Google API key: "),
             QStringLiteral("AIzaHBZTRgWHr9_54rA6OlFlWu7kvOLVjTjPdxI"), QStringLiteral("Google API key"), QStringLiteral("AIza")},
    // Capital I read as small l where the typeface sets both equally high.
    ValueRow{"capitalIReadAsSmallLInGoogleKey", cantarell, 12, solarizedInk, solarizedGround, QString(),
             QStringLiteral("AIzaa4vbJrV-_wT1pVlSVuq8RuDAAlgGaV08C52"), QStringLiteral("Google API key"), QStringLiteral("AIza")},
    ValueRow{"capitalIReadAsSmallLOnDark", cantarell, 12, QColor(0xe6edf3), QColor(0x0d1117), QString(),
             QStringLiteral("AIzaDoJMb8TuV93xpAknzMnGtR7utQ0a1x3Zh--"), QStringLiteral("Google API key"), QStringLiteral("AIza")},
    // A key whose last letter is read as a bracket that nothing opened.
    ValueRow{"lastLetterReadAsBracket", QStringLiteral("DejaVu Sans"), 15, solarizedInk, solarizedGround, QString(),
             QStringLiteral("AIzaCepVNyabNEi5vCSljUGMUK86dgsr-3_Bu6J"), QStringLiteral("Google API key"), QStringLiteral("AIza")},
    // A Slack token of more than fifty characters.
    ValueRow{"longSlackToken", hack, 13, darkInk, Qt::white, QStringLiteral("bot token: "),
             QStringLiteral("xoxb-43202296411-696590653376-vFrS0JNzMma6SR7BEHV36QPi"), QStringLiteral("Slack token"), QStringLiteral("xoxb-")},
    // A Slack token whose hyphens and narrow digits leave gaps as wide as a word space.
    ValueRow{"slackTokenWithWideGapsBesideHyphens", QStringLiteral("Oxygen-Sans"), 15, darkInk, Qt::white, QStringLiteral("bot token: "),
             QStringLiteral("xoxb-07651167119-294389678506-mhn4txlCXIGm6YozZ4msk9fz"), QStringLiteral("Slack token"), QStringLiteral("xoxb-")},
    // A JWT of more than a hundred characters.
    ValueRow{"longJwt", cantarell, 14, darkInk, Qt::white, QStringLiteral("token "),
             QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ."
                            "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c"),
             QStringLiteral("JWT"), QStringLiteral("eyJ")},
    // A short value of heavy digits, whose ink fills much of its box.
    ValueRow{"denseDigitsAtSmallSize", cantarell, 12, solarizedInk, solarizedGround, QString(), QStringLiteral("938.541.3789"),
             QStringLiteral("Phone number"), QStringLiteral("938")},
    // Dots and colons whose ink touches the glyph beside them.
    ValueRow{"dotsTouchingDigits", cantarell, 12, solarizedInk, solarizedGround, QStringLiteral("Last login from "),
             QStringLiteral("54.29.252.225"), QStringLiteral("IP address"), QStringLiteral("54.29.")},
    ValueRow{"colonTouchingSlash", cantarell, 12, solarizedInk, solarizedGround,
             QStringLiteral("Export link: https://api.example.com/v1/export?user=215&token="), QStringLiteral("4C0Ppx9zSyHHUQRghjuo"),
             QStringLiteral("URL query token"), QString()},
    // A URL whose digit one stands in wide side bearings, before the query's token.
    ValueRow{"urlWithWideGapBesideADigitOne", QStringLiteral("Oxygen-Sans"), 15, darkInk, Qt::white,
             QStringLiteral("Export link: https://api.example.com/v1/export?user=531&token="), QStringLiteral("9RlNZPc3S65bcCdGFESP"),
             QStringLiteral("URL query token"), QString()},
    // The token of a URL's query, behind "://" and "&".
    ValueRow{"urlQueryToken", cantarell, 13, darkInk, Qt::white,
             QStringLiteral("Export link: https://api.example.com/v1/export?user=739&token="), QStringLiteral("sU9PBn1yoWr5qUjZvZ0W"),
             QStringLiteral("URL query token"), QString()},
    // The foot of a digit one and the dots of a phone number stand on the baseline: no underscore.
    ValueRow{"footOfAOneInAPhone", dejaVu, 14, darkInk, Qt::white, {}, phone1, QStringLiteral("Phone number"), phone1},
    ValueRow{"footOfAOneInAPhoneOnDark", dejaVu, 14, lightInk, darkGround, {}, phone2, QStringLiteral("Phone number"), phone2},
    ValueRow{"dotsOfAPhone", cantarell, 14, darkInk, Qt::white, {}, phone3, QStringLiteral("Phone number"), phone3},
    // The underscores that are drawn stay.
    ValueRow{"accountIdentifierAfterAOne", dejaVu, 15, darkInk, Qt::white, {}, account, QStringLiteral("Account/customer ID"), account},
    ValueRow{"stripeKeyWithUnderscores", cantarell, 13, lightInk, darkGround, {}, stripeKey, QStringLiteral("Stripe secret key"),
             stripeKey}),
    test::rowName);

struct ExactRow {
    const char *name;
    QString family;
    int pixelSize;
    QString text;
};

class ReadExactlyTest : public ::testing::TestWithParam<ExactRow> {};

// A line is read as drawn: an underscore read as a dot is one underscore, and the
// underscores that are drawn (between letters or digits) stay.
TEST_P(ReadExactlyTest, AsDrawn)
{
    const ExactRow &row = GetParam();
    const TextCanvas canvas = renderLines({{TextPiece{row.text}}}, row.family, row.pixelSize, darkInk, Qt::white, QSize(700, 0));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    EXPECT_EQ(allText(lines).toStdString(), row.text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadExactlyTest, ::testing::Values(
    ExactRow{"underscoresReadAsDots", dejaVu, 13, QStringLiteral("v1_2_3")},
    ExactRow{"nameWithUnderscores", dejaVu, 14, QStringLiteral("NAME_WITH_UNDERSCORES")},
    ExactRow{"snakeCaseIdentifier", cantarell, 14, QStringLiteral("snake_case_ids")},
    ExactRow{"underscoresBetweenDigits", dejaVu, 14, QStringLiteral("build_2024_11_07")}),
    test::rowName);

// A random key read exactly, in a line whose other words Tesseract is less sure of,
// gives a finding that is redacted without a check.
TEST(TypefaceReadingTest, KeyReadExactlyNeedsNoCheck)
{
    const QString key = QStringLiteral("AKIA2JQ7KXWZ4HRT6MBE");
    const TextCanvas canvas = renderLines({{TextPiece{QStringLiteral("export AWS_ACCESS_KEY_ID="), false}, TextPiece{key, true}}}, hack, 13,
                                          QColor(0xd4d4d4), QColor(0x1e1e1e), QSize(900, 0));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    ASSERT_EQ(findings.size(), 1) << allText(lines).toStdString();
    EXPECT_EQ(findings.front().matchedText, key);
    EXPECT_EQ(findings.front().suggestedAction, DetectionSuggestedAction::redact) << findings.front().confidence;
    EXPECT_GE(findings.front().confidence, 0.8);
}

// A .env listing: a key's box leaves the name of its setting readable, and a finding
// inside a URL's authority also covers the URL's user and password.
TEST(TypefaceReadingTest, SettingNamesStayReadableAndUrlPasswordsAreCovered)
{
    struct Setting {
        QString name;    ///< readable after cleaning
        QString between; ///< the "=" (whose edge the value's box may touch) and a URL's scheme
        QString hidden;  ///< covered by a finding
        QString rest;
    };
    const QList<Setting> settings{
        {QStringLiteral("AWS_ACCESS_KEY_ID"), QStringLiteral("="), QStringLiteral("AKIA2JQ7KXWZ4HRT6MBE"), {}},
        {QStringLiteral("GITHUB_TOKEN"), QStringLiteral("="), QStringLiteral("ghp_x7Kq2mPz9Lr4Tn8Wv3Yb6Hc1Jd5Fg0Qs2Xa"), {}},
        {QStringLiteral("STRIPE_SECRET_KEY"), QStringLiteral("="), QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd"), {}},
        {QStringLiteral("DATABASE_URL"), QStringLiteral("=postgres://"), QStringLiteral("admin:Wq8#zLp2vR@db.internal.acme-corp.com"),
         QStringLiteral(":5432/orders")},
        {QStringLiteral("CACHE_URL"), QStringLiteral("=redis://"), QStringLiteral(":pa55word@10.4.0.12"), QStringLiteral(":6379/0")}};
    QList<QList<TextPiece>> rows;
    for (const Setting &setting : settings)
        rows.append({TextPiece{setting.name, true}, TextPiece{setting.between, false}, TextPiece{setting.hidden, true},
                     TextPiece{setting.rest, false}});
    const TextCanvas canvas = renderLines(rows, hack, 14, QColor(0xd4d4d4), QColor(0x1e1e1e), QSize(900, 0));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    const auto covered = [&](const QPoint &p) {
        return std::any_of(findings.cbegin(), findings.cend(), [&](const Detection &finding) {
            return pixelBox(finding.normalizedBounds, canvas.image.size()).contains(QPointF(p) + QPointF(0.5, 0.5));
        });
    };
    for (qsizetype l = 0; l < settings.size(); ++l) {
        const QList<QPoint> &name = canvas.lines[l].pieceInk[0];
        const QList<QPoint> &hidden = canvas.lines[l].pieceInk[1];
        EXPECT_EQ(std::count_if(name.cbegin(), name.cend(), covered), 0) << settings[l].name.toStdString() << "\n" << allText(lines).toStdString();
        EXPECT_EQ(std::count_if(hidden.cbegin(), hidden.cend(), covered), hidden.size()) << settings[l].hidden.toStdString() << "\n"
                                                                                         << allText(lines).toStdString();
    }
}

// One key on every line of a page so tall that it is read reduced: each line lands on
// the pixels differently and is read with a different certainty, but the same text
// gets one verdict.
TEST(TypefaceReadingTest, IdenticalKeysOnATallPageGetOneVerdict)
{
    const QString line = QStringLiteral("STRIPE_SECRET_KEY=sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd");
    QFont font = installedFont(hack);
    font.setPixelSize(13);
    const double step = 477; // 25 lines on 1600 x 12,000 pixels: more than the recogniser reads unreduced
    QImage image(1600, int(60 + 25 * step), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(darkInk);
    for (int i = 0; i < 25; ++i)
        painter.drawText(QPointF(20, 30 + i * step), line);
    painter.end();
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(lines);
    QMap<QString, QList<const Detection *>> byText;
    for (const Detection &finding : findings)
        byText[finding.matchedText.value_or(QString())].append(&finding);
    const QList<const Detection *> &exact = byText.value(QStringLiteral("sk_live_51Hq2xKLm9PvR4tZ8wYbN3cJd"));
    ASSERT_GE(exact.size(), 2) << allText(lines).toStdString();
    for (const auto &[text, same] : byText.asKeyValueRange()) {
        for (const Detection *finding : same) {
            EXPECT_EQ(finding->suggestedAction, same.front()->suggestedAction) << text.toStdString();
            EXPECT_EQ(finding->confidence, same.front()->confidence) << text.toStdString();
        }
    }
}

// An interface typeface whose capitals and ascenders are equally high: small l inside
// words is read as l, not as capital I.
TEST(TypefaceReadingTest, SmallLInsideWordsWhereCapitalsAndAscendersAreAlike)
{
    const QStringList texts{QStringLiteral("The rollout of billing tools is still pending"),
                            QStringLiteral("maria.patel@umbrella-corp.com approved the rollout")};
    QList<QList<TextPiece>> rows;
    for (const QString &text : texts)
        rows.append({TextPiece{text, false}});
    const TextCanvas canvas = renderLines(rows, QStringLiteral("FreeSans"), 22, darkInk, Qt::white, QSize(900, 0));
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(canvas.image);
    ASSERT_EQ(lines.size(), texts.size()) << allText(lines).toStdString();
    for (qsizetype l = 0; l < texts.size(); ++l)
        EXPECT_EQ(lines[l].text().toStdString(), texts[l].toStdString());
}

// A label stands just above the border of its input field: its descenders are read with
// it, and neither the border nor the descenders come back as characters of their own.
TEST(TypefaceReadingTest, LabelAboveAFieldKeepsItsDescendersAndAddsNoStrays)
{
    QFont font = installedFont(cantarell);
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    QImage image(700, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(darkInk);
    const QStringList labels{QStringLiteral("Stripe secret key"), QStringLiteral("Support e-mail")};
    const QStringList values{QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc"), QStringLiteral("yuki.patel71@umbrella-corp.com")};
    for (int i = 0; i < 2; ++i) {
        const int baseline = 30 + i * 60;
        painter.drawText(QPointF(40, baseline), labels[i]);
        const int top = baseline + int(std::ceil(metrics.descent())) + 3;
        painter.setPen(QPen(QColor(0xb6bcc4), 1));
        painter.drawRect(QRect(40, top, 500, int(metrics.height()) + 12).adjusted(0, 0, -1, -1));
        painter.setPen(darkInk);
        painter.drawText(QPointF(49, top + 6 + metrics.ascent()), values[i]);
    }
    painter.end();
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(image);
    ASSERT_EQ(lines.size(), 4) << allText(lines).toStdString();
    EXPECT_EQ(lines[0].text(), labels[0]);
    EXPECT_TRUE(lines[1].text().startsWith(QStringLiteral("sk_live_"))) << lines[1].text().toStdString();
    EXPECT_EQ(lines[2].text(), labels[1]);
    EXPECT_EQ(lines[3].text(), values[1]);
    static const QString strays = QStringLiteral("-_|");
    for (const TextObservation &line : lines) {
        EXPECT_FALSE(strays.contains(line.text().front())) << line.text().toStdString();
        EXPECT_FALSE(strays.contains(line.text().back())) << line.text().toStdString();
    }
}

// The rounded ends of a chat bubble come back as no characters of their own.
TEST(TypefaceReadingTest, BubbleEdgesAddNoStrays)
{
    QFont font = installedFont(cantarell);
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("here is the staging key AKIAM1DJ777WS7UNOYOX");
    QImage image(700, 80, QImage::Format_RGB32);
    image.fill(QColor(0x1e1e1e));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2b5278));
    painter.drawRoundedRect(QRectF(30, 40 - metrics.ascent() - 7, metrics.horizontalAdvance(text) + 24, metrics.height() + 14), 12, 12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(42, 40), text);
    painter.end();
    const QList<TextObservation> lines = OCRTextRecognizer().recognizeTextSync(image);
    ASSERT_EQ(lines.size(), 1) << allText(lines).toStdString();
    EXPECT_TRUE(lines.front().text().startsWith(QStringLiteral("here is"))) << lines.front().text().toStdString();
    EXPECT_TRUE(lines.front().text().back().isLetterOrNumber()) << lines.front().text().toStdString();
}

} // namespace
