#include "core/analysis/rules/sensitive_text_detector.h"
#include "core/analysis/recognition/text_recognizer.h"

#include "support/image_fixtures.h"
#include "support/recognized_lines.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// A .env file printed in a terminal whose lines stand close: the underscores of a
// line hang nearer the capitals of the next than the glyphs of their own. Every key is
// found whole, under a finding of its own kind that begins with its fixed beginning.

struct SettingsRow {
    const char *name;
    QString family;
    int pixelSize;
    int lineStep;
    QColor ink;
    QColor ground;
};

struct Setting {
    QString name;
    QString key;
    QString rule;
};

const QList<Setting> settings{
    {QStringLiteral("AWS_ACCESS_KEY_ID="), QStringLiteral("AKIAGMGY6QYJLPU9K1ZN"), QStringLiteral("AWS key")},
    {QStringLiteral("STRIPE_SECRET_KEY="), QStringLiteral("sk_live_U6c7rPDDBEZhOnDzV6wYbcFZ"), QStringLiteral("Stripe secret key")},
    {QStringLiteral("GITHUB_TOKEN="), QStringLiteral("ghp_W2mjBko34gLIGCxDNnhr8qh3AbVzwqRmrPM7"), QStringLiteral("GitHub token")},
    {QStringLiteral("STRIPE_RESTRICTED_KEY="), QStringLiteral("rk_live_LeByKqFU3PYFe4ECwEhrdMNk"), QStringLiteral("Stripe secret key")},
};

class TerminalSettingsTest : public ::testing::TestWithParam<SettingsRow> {};

TEST_P(TerminalSettingsTest, FindsEveryKeyWhole)
{
    const SettingsRow &row = GetParam();
    QList<QList<TextPiece>> lines;
    for (const Setting &setting : settings)
        lines.append({{setting.name, false}, {setting.key, true}});
    const TextCanvas canvas = renderLines(lines, row.family, row.pixelSize, row.ink, row.ground, QSize(row.pixelSize * 50, 0), row.lineStep);
    const QList<TextObservation> read = OCRTextRecognizer().recognizeTextSync(canvas.image);
    const QList<Detection> findings = SensitiveTextDetector(CustomDetectionConfiguration()).detect(read);
    for (qsizetype l = 0; l < settings.size(); ++l) {
        const QString prefix = settings[l].key.left(settings[l].key.indexOf(u'_') + 1);
        EXPECT_TRUE(foundWhole(canvas.lines[l].pieceInk.front(), findings, canvas.image.size(), settings[l].rule, prefix))
            << settings[l].key.toStdString() << " in\n" << allText(read).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TerminalSettingsTest, ::testing::Values(
    SettingsRow{"dejaVuMono13", QStringLiteral("DejaVu Sans Mono"), 13, 15, Qt::black, Qt::white},
    SettingsRow{"dejaVuMono13OnDark", QStringLiteral("DejaVu Sans Mono"), 13, 15, QColor(0xd4d4d4), QColor(0x1e1e1e)},
    SettingsRow{"hack13", QStringLiteral("Hack"), 13, 15, Qt::black, Qt::white},
    SettingsRow{"inconsolata14", QStringLiteral("Inconsolata"), 14, 15, Qt::black, Qt::white}),
    test::rowName);

} // namespace
