#include "core/analysis/recognition/region_reader.h"

#include "support/image_fixtures.h"
#include "support/row_name.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

struct PitchRow
{
    const char *name;
    QString family;
    QString text;
    bool monospace;
};

class CellPitchTest : public ::testing::TestWithParam<PitchRow> {};

// A line read carries the width of its cells when it is set in a monospace font, and
// none in a proportional one, not even where its digits share one advance.
TEST_P(CellPitchTest, IsTheCellWidthOfMonospaceLinesOnly)
{
    const PitchRow &row = GetParam();
    const int pixelSize = 14;
    const QImage image = renderLines({{TextPiece{row.text}}}, row.family, pixelSize, QColor(0x1f2328), Qt::white).image;
    const InkMap ink(image);
    const TextLayout layout(ink);
    ASSERT_EQ(layout.regions().size(), 1);
    confineOpenMpToCallingThread();
    const auto engine = TesseractEngine::create(true);
    ASSERT_TRUE(engine);
    const auto lines = RegionReader(ink, layout).read(*engine, layout.regions().first());
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1);
    QFont font = installedFont(row.family);
    font.setPixelSize(pixelSize);
    const double cell = row.monospace ? QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) : 0.0;
    EXPECT_NEAR(lines->first().cellPitch, cell, 0.1) << lines->first().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, CellPitchTest, ::testing::Values(
    PitchRow{"monospace", QStringLiteral("DejaVu Sans Mono"), QStringLiteral("export GITHUB_TOKEN=ghp_W2mjBko34gLIGCxDNnhr8qh3AbVzwqRmrPM7"), true},
    PitchRow{"proportional", QStringLiteral("DejaVu Sans"), QStringLiteral("The deploy finished and the report went out to the whole team"), false},
    PitchRow{"proportionalDigits", QStringLiteral("DejaVu Sans"), QStringLiteral("4242424242424242"), false}),
    test::rowName);

} // namespace
