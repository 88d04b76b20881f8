#include "core/analysis/rules/sensitive_text_detector.h"
#include "core/analysis/rules/sensitive_text_rule_catalog.h"

#include "support/detection_fixtures.h"
#include "support/row_name.h"
#include "support/synthetic_text_line.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velmora;
using velmora::test::monospaceLine;

namespace {

using Action = DetectionSuggestedAction;
using Disposition = RedactionPolicyDisposition;

const NormRect kLineBox{0.1, 0.5, 0.8, 0.04};

CustomDetectionConfiguration configuration(const QStringList &terms = {}, const QStringList &regexes = {},
                                           const QStringList &allowlist = {},
                                           const RedactionPolicyConfiguration &policy = {},
                                           const DetectorCategoryPreferences &preferences = {},
                                           const QList<LearnedSafeRule> &learned = {})
{
    return CustomDetectionConfiguration(terms, regexes, allowlist, policy, preferences, learned);
}

QList<Detection> detect(const CustomDetectionConfiguration &config, const QStringList &lines)
{
    QList<TextObservation> observations;
    for (const QString &line : lines)
        observations.append(monospaceLine(line, kLineBox));
    return SensitiveTextDetector(config).detect(observations);
}

QStringList labels(const QList<Detection> &findings)
{
    QStringList result;
    for (const Detection &finding : findings)
        result.append(finding.label);
    return result;
}

QStringList texts(const QList<Detection> &findings)
{
    QStringList result;
    for (const Detection &finding : findings)
        result.append(finding.matchedText.value_or(QString()));
    return result;
}

// The box of `boxed` in `line`, with the nearer half of the character before it and of
// the one after it.
NormRect boxOf(const QString &line, const QString &boxed, bool halfBefore, bool halfAfter = false)
{
    const TextObservation cells = monospaceLine(line, kLineBox);
    const qsizetype start = line.indexOf(boxed);
    const qsizetype end = start + boxed.size();
    NormRect box = cells.boundsFor(start, end).bounds;
    if (halfBefore) {
        const NormRect before = cells.boundsFor(start - 1, start).bounds;
        box = box.united(NormRect::fromEdges(before.midX(), before.minY(), before.maxX(), before.maxY()));
    }
    if (halfAfter) {
        const NormRect after = cells.boundsFor(end, end + 1).bounds;
        box = box.united(NormRect::fromEdges(after.minX(), after.minY(), after.midX(), after.maxY()));
    }
    return box;
}

DetectorCategoryPreferences preferences(std::set<DetectorCategory> disabled, const CategoryDispositions &categories,
                                        QMap<QString, Disposition> detectors)
{
    return DetectorCategoryPreferences::make(std::move(disabled), categories, std::move(detectors));
}

const QString kEmailLine = QStringLiteral("Reply to alice@example.com today");
const QString kIpLine = QStringLiteral("upstream 10.20.30.40 refused");

TEST(SensitiveTextDetectorTest, NothingFoundInNothing)
{
    EXPECT_TRUE(detect(configuration(), {}).isEmpty());
    EXPECT_TRUE(detect(configuration(), {QStringLiteral("Build finished in 4.2 s"), QString()}).isEmpty());
}

TEST(SensitiveTextDetectorTest, FindingCarriesEveryField)
{
    const QList<Detection> findings = detect(configuration(), {kEmailLine});
    ASSERT_EQ(findings.size(), 1);
    const Detection &email = findings.front();
    EXPECT_FALSE(email.id.isNull());
    EXPECT_EQ(email.kind, DetectionKind::email);
    EXPECT_EQ(email.label, QStringLiteral("Email"));
    EXPECT_EQ(email.reason, QStringLiteral("Email addresses can identify a person or account."));
    EXPECT_EQ(email.source, DetectionSource::deterministic);
    EXPECT_EQ(email.matchedText, QStringLiteral("alice@example.com"));
    EXPECT_EQ(email.matchedRange, (TextRange{9, 17}));
    EXPECT_EQ(email.suggestedAction, Action::redact);
    EXPECT_EQ(email.boundsPrecision, DetectionBoundsPrecision::tight);
    EXPECT_DOUBLE_EQ(email.confidence, 0.90);
    const double cell = kLineBox.width / kEmailLine.size();
    EXPECT_DOUBLE_EQ(email.normalizedBounds.x, kLineBox.x + 9 * cell);
    EXPECT_DOUBLE_EQ(email.normalizedBounds.width, 17 * cell);
    EXPECT_FALSE(email.originalNormalizedBounds || email.originalSource || email.originalReason
                 || email.originalBoundsPrecision);
    // Every scan gives fresh identities.
    EXPECT_NE(detect(configuration(), {kEmailLine}).front().id, email.id);
}

// The precedence of what decides a rule's action: detector label, switched-off
// category, category disposition, pack disposition, the rule's own action.
struct PrecedenceRow {
    const char *name;
    QString line;
    QMap<QString, Disposition> packs;
    std::set<DetectorCategory> disabled;
    CategoryDispositions categories;
    QMap<QString, Disposition> detectors;
    std::optional<Action> expected; ///< Nothing: no finding.
};

class PrecedenceTest : public ::testing::TestWithParam<PrecedenceRow> {};

TEST_P(PrecedenceTest, DecidesTheAction)
{
    const auto &row = GetParam();
    RedactionPolicyConfiguration policy;
    policy.dispositionsByPolicyID = row.packs;
    const auto findings = detect(configuration({}, {}, {}, policy, preferences(row.disabled, row.categories, row.detectors)),
                                 {row.line});
    if (!row.expected) {
        EXPECT_TRUE(findings.isEmpty());
        return;
    }
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(findings.front().suggestedAction, *row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrecedenceTest, ::testing::Values(
    PrecedenceRow{"ruleOwnAction", kIpLine, {}, {}, {}, {}, Action::review},
    PrecedenceRow{"packOverridesRule", kIpLine, {{"customerAccount", Disposition::autoRedact}}, {}, {}, {}, Action::redact},
    PrecedenceRow{"categoryOverridesPack", kIpLine, {{"customerAccount", Disposition::autoRedact}}, {},
                  {{DetectorCategory::ipAddresses, Disposition::needsReview}}, {}, Action::review},
    PrecedenceRow{"packIgnoreSilences", kIpLine, {{"customerAccount", Disposition::ignore}}, {}, {}, {}, std::nullopt},
    PrecedenceRow{"categoryRevivesIgnoredPack", kIpLine, {{"customerAccount", Disposition::ignore}}, {},
                  {{DetectorCategory::ipAddresses, Disposition::autoRedact}}, {}, Action::redact},
    PrecedenceRow{"disabledCategoryBeatsCategoryDisposition", kIpLine, {}, {DetectorCategory::ipAddresses},
                  {{DetectorCategory::ipAddresses, Disposition::autoRedact}}, {}, std::nullopt},
    PrecedenceRow{"labelIgnoreWithCategoryEnabled", kEmailLine, {}, {}, {}, {{"Email", Disposition::ignore}}, std::nullopt},
    PrecedenceRow{"labelBeatsDisabledCategory", kEmailLine, {}, {DetectorCategory::emails}, {},
                  {{"Email", Disposition::autoRedact}}, Action::redact},
    PrecedenceRow{"labelBeatsCategoryAndPack", kEmailLine, {{"pii", Disposition::ignore}}, {},
                  {{DetectorCategory::emails, Disposition::ignore}}, {{"Email", Disposition::needsReview}}, Action::review},
    PrecedenceRow{"labelIsCaseSensitive", kEmailLine, {}, {}, {}, {{"email", Disposition::ignore}}, Action::redact},
    PrecedenceRow{"unknownPackKeyIgnored", kIpLine, {{"customeraccount", Disposition::autoRedact}}, {}, {}, {}, Action::review}),
    test::rowName);

TEST(SensitiveTextDetectorTest, DisabledCategoryLeavesOtherRulesRunning)
{
    const QString line = QStringLiteral("Call 415-555-2671 or mail bob@example.org");
    const auto config = configuration({}, {}, {}, {}, preferences({DetectorCategory::phones}, {}, {}));
    EXPECT_EQ(labels(detect(config, {line})), QStringList{QStringLiteral("Email")});
    EXPECT_EQ(labels(detect(configuration(), {line})), (QStringList{QStringLiteral("Phone number"), QStringLiteral("Email")}));
}

TEST(SensitiveTextDetectorTest, UncertainLineGivesOnlyReviewFindingsCappedByItsConfidence)
{
    const auto line = monospaceLine(QStringLiteral("key AKIAIOSFODNN7EXAMPLE for alice@example.com"), kLineBox, 0.79);
    const auto findings = SensitiveTextDetector(configuration()).detect({line});
    ASSERT_EQ(findings.size(), 2);
    for (const Detection &finding : findings) {
        EXPECT_EQ(finding.suggestedAction, Action::review);
        EXPECT_LE(finding.confidence, 0.79);
        EXPECT_EQ(finding.boundsPrecision, DetectionBoundsPrecision::tight);
    }
}

struct ReadingRow {
    const char *name;
    double lineConfidence;
    double keyConfidence;  ///< what the line's callback says of the key's range
    Action expectedKeyAction;
    Action expectedEmailAction;
};

class ReadingConfidenceTest : public ::testing::TestWithParam<ReadingRow> {};

// Each value's own reading decides whether it needs a check: a key read surely in a line
// read badly elsewhere is redacted, a key read doubtfully in a sure line is checked.
TEST_P(ReadingConfidenceTest, DecidesEachFindingByItsOwnRange)
{
    const ReadingRow &row = GetParam();
    const QString text = QStringLiteral("key AKIAIOSFODNN7EXAMPLE for alice@example.com");
    const TextObservation plain = monospaceLine(text, kLineBox, row.lineConfidence);
    const TextRange key{4, 20};
    const TextObservation line(text, kLineBox, row.lineConfidence, plain.boundsResolver(), [&](const TextRange &range) {
        return range == key ? row.keyConfidence : std::numeric_limits<double>::quiet_NaN();
    });
    const auto findings = SensitiveTextDetector(configuration()).detect({line});
    ASSERT_EQ(labels(findings), (QStringList{QStringLiteral("AWS key"), QStringLiteral("Email")}));
    EXPECT_EQ(findings[0].suggestedAction, row.expectedKeyAction);
    EXPECT_DOUBLE_EQ(findings[0].confidence, std::min(0.98, row.keyConfidence));
    // Where the callback has no answer, the line's confidence stands.
    EXPECT_EQ(findings[1].suggestedAction, row.expectedEmailAction);
    EXPECT_DOUBLE_EQ(findings[1].confidence, std::min(0.90, row.lineConfidence));
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadingConfidenceTest, ::testing::Values(
    ReadingRow{"sureKeyInDoubtfulLine", 0.6, 0.95, Action::redact, Action::review},
    ReadingRow{"doubtfulKeyInSureLine", 0.95, 0.7, Action::review, Action::redact},
    ReadingRow{"bothSure", 0.95, 0.99, Action::redact, Action::redact}),
    test::rowName);

TEST(SensitiveTextDetectorTest, LineWithoutCallbackFallsBackToTheLineBox)
{
    const TextObservation line(kEmailLine, kLineBox, 1.0);
    const auto findings = SensitiveTextDetector(configuration()).detect({line});
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(findings.front().normalizedBounds, kLineBox);
    EXPECT_EQ(findings.front().boundsPrecision, DetectionBoundsPrecision::lineFallback);
    EXPECT_DOUBLE_EQ(findings.front().confidence, 0.74);
    // Below the cap the smaller of rule and line stands.
    const TextObservation unsure(kEmailLine, kLineBox, 0.6);
    EXPECT_DOUBLE_EQ(SensitiveTextDetector(configuration()).detect({unsure}).front().confidence, 0.6);
}

struct ResolverRow {
    const char *name;
    std::optional<NormRect> answer;
    NormRect expectedBox;
    DetectionBoundsPrecision expectedPrecision;
    double expectedConfidence;
};

class ResolverTest : public ::testing::TestWithParam<ResolverRow> {};

TEST_P(ResolverTest, BoxesTheFinding)
{
    const auto &row = GetParam();
    const TextObservation line(kEmailLine, kLineBox, 1.0, [&row](const TextRange &range) {
        EXPECT_EQ(range, (TextRange{9, 17}));
        return row.answer;
    });
    const auto findings = SensitiveTextDetector(configuration()).detect({line});
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(test::rectNear(findings.front().normalizedBounds, row.expectedBox));
    EXPECT_EQ(findings.front().boundsPrecision, row.expectedPrecision);
    EXPECT_DOUBLE_EQ(findings.front().confidence, row.expectedConfidence);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResolverTest, ::testing::Values(
    ResolverRow{"inside", NormRect{0.2, 0.5, 0.3, 0.04}, NormRect{0.2, 0.5, 0.3, 0.04}, DetectionBoundsPrecision::tight, 0.90},
    ResolverRow{"negativeWidthStandardised", NormRect{0.5, 0.5, -0.3, 0.04}, NormRect{0.2, 0.5, 0.3, 0.04}, DetectionBoundsPrecision::tight, 0.90},
    ResolverRow{"leftEdgeClamped", NormRect{-0.1, 0.5, 0.3, 0.04}, NormRect{0, 0.5, 0.2, 0.04}, DetectionBoundsPrecision::tight, 0.90},
    ResolverRow{"whollyLeft", NormRect{-0.5, 0.5, 0.3, 0.04}, kLineBox, DetectionBoundsPrecision::lineFallback, 0.74},
    ResolverRow{"noAnswer", std::nullopt, kLineBox, DetectionBoundsPrecision::lineFallback, 0.74},
    ResolverRow{"empty", NormRect{0.2, 0.5, 0, 0.04}, kLineBox, DetectionBoundsPrecision::lineFallback, 0.74},
    ResolverRow{"null", NormRect::null(), kLineBox, DetectionBoundsPrecision::lineFallback, 0.74},
    ResolverRow{"infinite", NormRect::infinite(), kLineBox, DetectionBoundsPrecision::lineFallback, 0.74}),
    test::rowName);

TEST(SensitiveTextDetectorTest, AllowlistMatchesWholeTrimmedLowerCasedValues)
{
    const auto config = configuration({}, {}, {QStringLiteral("  Alice@Example.COM \n")});
    EXPECT_TRUE(detect(config, {kEmailLine}).isEmpty());
    EXPECT_EQ(texts(detect(config, {QStringLiteral("cc malice@example.com")})), QStringList{QStringLiteral("malice@example.com")});
    EXPECT_EQ(SensitiveTextDetector(config).allowlist(), QSet<QString>{QStringLiteral("alice@example.com")});
}

TEST(SensitiveTextDetectorTest, CustomTermsAreLiteralAndIgnoreCaseButPatternsDoNot)
{
    const auto termConfig = configuration({QStringLiteral("Orion")});
    EXPECT_EQ(texts(detect(termConfig, {QStringLiteral("ORION and orion and Orionids")})),
              (QStringList{QStringLiteral("ORION"), QStringLiteral("orion"), QStringLiteral("Orion")}));
    const auto patternConfig = configuration({}, {QStringLiteral("orion")});
    EXPECT_EQ(texts(detect(patternConfig, {QStringLiteral("ORION and orion")})), QStringList{QStringLiteral("orion")});
    const auto finding = detect(termConfig, {QStringLiteral("orion")}).front();
    EXPECT_EQ(finding.label, QStringLiteral("Custom term"));
    EXPECT_EQ(finding.kind, DetectionKind::unknown);
    EXPECT_DOUBLE_EQ(finding.confidence, 0.96);
    // Metacharacters of a term match only themselves.
    EXPECT_TRUE(detect(configuration({QStringLiteral("a+b")}), {QStringLiteral("aab")}).isEmpty());
    EXPECT_EQ(texts(detect(configuration({QStringLiteral("a+b")}), {QStringLiteral("x A+B y")})), QStringList{QStringLiteral("A+B")});
}

TEST(SensitiveTextDetectorTest, InvalidCustomPatternIsSkippedSilently)
{
    const auto config = configuration({}, {QStringLiteral("("), QStringLiteral("PRJ-\\d{4}")});
    EXPECT_EQ(SensitiveTextDetector(config).rules().size(),
              SensitiveTextRuleCatalog::builtInRules().size() + SensitiveTextRuleCatalog::cutOffRules().size() + 1);
    EXPECT_EQ(texts(detect(config, {QStringLiteral("see PRJ-1234")})), QStringList{QStringLiteral("PRJ-1234")});
}

TEST(SensitiveTextDetectorTest, OverlapsAreResolvedBySurenessThenLengthThenLabel)
{
    // The term (0.96) covers the address (0.90): only the term stays.
    const auto term = detect(configuration({QStringLiteral("alice@example.com")}), {kEmailLine});
    EXPECT_EQ(labels(term), QStringList{QStringLiteral("Custom term")});

    // On a line of confidence 0.85 both are 0.85 and redact: the longer match wins...
    const auto onLine = [](const CustomDetectionConfiguration &config) {
        return SensitiveTextDetector(config).detect({monospaceLine(kEmailLine, kLineBox, 0.85)});
    };
    const auto shorter = onLine(configuration({QStringLiteral("alice@exam")}));
    EXPECT_EQ(labels(shorter), QStringList{QStringLiteral("Email")});
    EXPECT_EQ(shorter.front().suggestedAction, Action::redact);
    // ...and between equal lengths the label that sorts first.
    EXPECT_EQ(labels(onLine(configuration({QStringLiteral("alice@example.com")}))), QStringList{QStringLiteral("Custom term")});
}

struct UnsureLineRow {
    const char *name;
    QString line;
    QString label;
    QString matched;
};

class UnsureLineTest : public ::testing::TestWithParam<UnsureLineRow> {};

// On a line read with little certainty every rule's finding is equally sure and asks
// for a check. A key's rule and the random-looking-secret rule then box the same run of
// token characters, and the key's rule names it. The name stays readable.
TEST_P(UnsureLineTest, TheSurerRuleNamesARunBothCover)
{
    const auto &row = GetParam();
    const auto findings = SensitiveTextDetector(configuration()).detect({monospaceLine(row.line, kLineBox, 0.7)});
    ASSERT_EQ(labels(findings), QStringList{row.label});
    EXPECT_EQ(findings.front().matchedText, row.matched);
    EXPECT_EQ(findings.front().suggestedAction, Action::review);
    const qsizetype runStart = std::max(row.line.lastIndexOf(u' '), row.line.indexOf(u'=')) + 1;
    EXPECT_TRUE(test::rectNear(findings.front().normalizedBounds, boxOf(row.line, row.line.mid(runStart), row.line[runStart - 1] == u'=')));
}

INSTANTIATE_TEST_SUITE_P(Rows, UnsureLineTest, ::testing::Values(
    UnsureLineRow{"slackToken", QStringLiteral("bot token: xoxb-43202296411-696590653376-vFrS0JNzMma6SR7BEHV36QPi"),
                  QStringLiteral("Slack token"), QStringLiteral("xoxb-43202296411-696590653376-vFrS0JNzMma6SR7BEHV36QPi")},
    UnsureLineRow{"openAiKeyAssigned", QStringLiteral("OPENAI_API_KEY=sk-proj-hI9caDdzmmyXs8IU1X0LPXyX_1xEGGvCWIqYtVKU"),
                  QStringLiteral("OpenAI API key"), QStringLiteral("sk-proj-hI9caDdzmmyXs8IU1X0LPXyX_1xEGGvCWIqYtVKU")},
    UnsureLineRow{"stripeKeyAssigned", QStringLiteral("STRIPE_KEY=sk_test_Ba9hMTX98khOwhtjzhi35Hve"),
                  QStringLiteral("Stripe secret key"), QStringLiteral("sk_test_Ba9hMTX98khOwhtjzhi35Hve")},
    UnsureLineRow{"githubTokenAssigned", QStringLiteral("GH_TOKEN=ghp_x7Kq2mPz9Lr4Tn8Wv3Yb6Hc1Jd5Fg0Qs2Xa"),
                  QStringLiteral("GitHub token"), QStringLiteral("ghp_x7Kq2mPz9Lr4Tn8Wv3Yb6Hc1Jd5Fg0Qs2Xa")},
    UnsureLineRow{"randomSecretAssigned", QStringLiteral("token=aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN"),
                  QStringLiteral("High-entropy secret"), QStringLiteral("aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN")}),
    test::rowName);

struct SurelyReadValueRow {
    const char *name;
    QString line;
    /// Read with 0.9 certainty; the rest of the line with 0.7.
    QString value;
    QString label;
    QString matched;
    Action action;
};

class SurelyReadValueTest : public ::testing::TestWithParam<SurelyReadValueRow> {};

// On an unsure line a value read surely keeps its rule's action, and a rule that
// redacts wins the overlap with the random-looking-secret rule, which only asks for a
// check; read unsurely, both ask for a check and, as both cover the value alone (not
// the name before "="), the surer rule names it.
TEST_P(SurelyReadValueTest, KeepsItsRulesActionInAnOverlap)
{
    const auto &row = GetParam();
    const TextObservation cells = monospaceLine(row.line, kLineBox);
    const qsizetype start = row.line.indexOf(row.value);
    const qsizetype end = start + row.value.size();
    const TextObservation observation(row.line, cells.normalizedBounds(), 0.7, cells.boundsResolver(),
                                      [start, end](const TextRange &range) {
                                          return range.location >= start && range.end() <= end ? 0.9 : 0.7;
                                      });
    const auto findings = SensitiveTextDetector(configuration()).detect({observation});
    ASSERT_EQ(labels(findings), QStringList{row.label});
    EXPECT_EQ(findings.front().matchedText, row.matched);
    EXPECT_EQ(findings.front().suggestedAction, row.action);
}

INSTANTIATE_TEST_SUITE_P(Rows, SurelyReadValueTest, ::testing::Values(
    SurelyReadValueRow{"urlQueryToken", QStringLiteral("$ curl https://hooks.example.org/in?id=7&token=UcFX1dUdf39AA6ypGOCojyum"),
                       QStringLiteral("UcFX1dUdf39AA6ypGOCojyum"), QStringLiteral("URL query token"),
                       QStringLiteral("UcFX1dUdf39AA6ypGOCojyum"), Action::redact},
    SurelyReadValueRow{"environmentSecret", QStringLiteral("refresh_token=Yk7Qw2Lp9Rt4Vn8Bk3Hm6Jc1Xd5Zf0Ga"),
                       QStringLiteral("Yk7Qw2Lp9Rt4Vn8Bk3Hm6Jc1Xd5Zf0Ga"), QStringLiteral("Environment secret"),
                       QStringLiteral("Yk7Qw2Lp9Rt4Vn8Bk3Hm6Jc1Xd5Zf0Ga"), Action::redact},
    SurelyReadValueRow{"urlQueryTokenReadUnsurely", QStringLiteral("$ curl https://hooks.example.org/in?id=7&token=UcFX1dUdf39AA6ypGOCojyum"),
                       QStringLiteral("hooks"), QStringLiteral("URL query token"),
                       QStringLiteral("UcFX1dUdf39AA6ypGOCojyum"), Action::review}),
    test::rowName);

// The same text read on several lines is as surely read as its best reading: its
// findings get one verdict. Other values keep their own.
TEST(SensitiveTextDetectorTest, IdenticalValuesGetOneVerdict)
{
    const QString key = QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc");
    // Lines one under the other, each read with its own certainty.
    const auto readAt = [](const QString &line, double certainty, int row) {
        const TextObservation cells = monospaceLine(line, kLineBox.offsetBy(0, -0.1 * row));
        return TextObservation(line, cells.normalizedBounds(), certainty, cells.boundsResolver(),
                               [certainty](const TextRange &) { return certainty; });
    };
    const QList<Detection> findings = SensitiveTextDetector(configuration()).detect(
        {readAt(QStringLiteral("STRIPE_KEY=") + key, 0.86, 0),
         readAt(QStringLiteral("key ") + key + QStringLiteral(" bob@example.com"), 0.7, 1),
         readAt(QStringLiteral("old ") + key, 0.75, 2)});
    ASSERT_EQ(texts(findings), (QStringList{key, key, QStringLiteral("bob@example.com"), key}));
    for (const qsizetype k : {0, 1, 3}) {
        EXPECT_EQ(findings[k].suggestedAction, Action::redact) << k;
        EXPECT_DOUBLE_EQ(findings[k].confidence, 0.86) << k;
    }
    EXPECT_EQ(findings[2].suggestedAction, Action::review);
    EXPECT_DOUBLE_EQ(findings[2].confidence, 0.7);
}

TEST(SensitiveTextDetectorTest, FindingsComeLineByLineLeftToRight)
{
    const auto findings = detect(configuration({QStringLiteral("zeta")}),
                                 {QStringLiteral("zeta: bob@example.org, amy@example.net"),
                                  QStringLiteral("carl@example.com")});
    EXPECT_EQ(texts(findings), (QStringList{QStringLiteral("zeta"), QStringLiteral("bob@example.org"),
                                            QStringLiteral("amy@example.net"), QStringLiteral("carl@example.com")}));
}

TEST(SensitiveTextDetectorTest, LearnedSafeRulesWithAndWithoutLabel)
{
    const LearnedSafeRule anyDetector(QStringLiteral("1"), LearnedSafeRule::MatchKind::exactText,
                                      QStringLiteral(" ALICE@example.com "), std::nullopt, {});
    EXPECT_TRUE(detect(configuration({}, {}, {}, {}, {}, {anyDetector}), {kEmailLine}).isEmpty());

    const LearnedSafeRule termsOnly(QStringLiteral("2"), LearnedSafeRule::MatchKind::exactText,
                                    QStringLiteral("alice@example.com"), QStringLiteral("Custom term"), {});
    EXPECT_EQ(labels(detect(configuration({}, {}, {}, {}, {}, {termsOnly}), {kEmailLine})), QStringList{QStringLiteral("Email")});

    const LearnedSafeRule pattern(QStringLiteral("3"), LearnedSafeRule::MatchKind::pattern, QStringLiteral("@example\\.com$"),
                                  QStringLiteral("Email"), LearnedSafeRuleScope::folder(QStringLiteral("/elsewhere")));
    EXPECT_EQ(texts(detect(configuration({}, {}, {}, {}, {}, {pattern}),
                           {QStringLiteral("alice@example.com bob@example.org")})),
              QStringList{QStringLiteral("bob@example.org")});
}

TEST(SensitiveTextDetectorTest, EveryTokenOfAUrlIsCoveredSeparately)
{
    const QString line = QStringLiteral("GET https://api.example.com/v1/files?id=42&token=abc123&sig=def456&page=2 200");
    const auto findings = detect(configuration(), {line});
    EXPECT_EQ(labels(findings), (QStringList{QStringLiteral("URL query token"), QStringLiteral("URL query token")}));
    ASSERT_EQ(texts(findings), (QStringList{QStringLiteral("abc123"), QStringLiteral("def456")}));
    EXPECT_EQ(findings[0].matchedRange, (TextRange{line.indexOf(QStringLiteral("abc123")), 6}));
    EXPECT_EQ(findings[1].matchedRange, (TextRange{line.indexOf(QStringLiteral("def456")), 6}));
    EXPECT_EQ(findings[0].boundsPrecision, DetectionBoundsPrecision::tight);
    EXPECT_LT(findings[0].normalizedBounds.maxX(), findings[1].normalizedBounds.minX());

    // One sensitive parameter: the value alone, as before.
    EXPECT_EQ(texts(detect(configuration(), {QStringLiteral("https://x.io/cb?code=Zx81kQ&state=1")})),
              QStringList{QStringLiteral("Zx81kQ")});
    // Each value is judged on its own: a placeholder or a short value stays out.
    EXPECT_EQ(texts(detect(configuration(), {QStringLiteral("https://x.io/?api_key=xxxxxxxx&Signature=9fQ2mK7pL1&sig=abc")})),
              QStringList{QStringLiteral("9fQ2mK7pL1")});
    // The allowlist drops one value and keeps the other.
    EXPECT_EQ(texts(detect(configuration({}, {}, {QStringLiteral("abc123")}), {line})), QStringList{QStringLiteral("def456")});
}

struct TokenBoxRow {
    const char *name;
    QString line;
    QString label;
    QString matched;
    /// The part of the line the finding's box spans.
    QString boxed;
    /// The box also spans the nearer half of the mark joined to `boxed` before it, and
    /// of the one after it.
    bool halfOfTheMarkBefore = false;
    bool halfOfTheMarkAfter = false;
};


class TokenBoxTest : public ::testing::TestWithParam<TokenBoxRow> {};

// A secret's box reaches over the whole run of token characters around the match, so a
// misread character that ends the match early leaves nothing of the token readable; the
// match itself is reported unchanged. Personal-data rules keep their exact boxes. A
// finding that wins an overlap also covers the value of an exact-value finding it
// displaced. A stray mark touching a value at the line's end or before a blank (an
// underscore, a bar, a bracket that closes nothing) is covered with it, and the nearer
// half of a mark joined to either end ("=", "<", a quote, a comma), which the value's
// first or last glyph may touch.
TEST_P(TokenBoxTest, BoxesTheRunAndReportsTheMatch)
{
    const auto &row = GetParam();
    const auto findings = detect(configuration(), {row.line});
    ASSERT_EQ(labels(findings), QStringList{row.label});
    const Detection &finding = findings.front();
    const qsizetype matchStart = row.line.indexOf(row.matched);
    EXPECT_EQ(finding.matchedText, row.matched);
    EXPECT_EQ(finding.matchedRange, (TextRange{matchStart, row.matched.size()}));
    EXPECT_TRUE(test::rectNear(finding.normalizedBounds, boxOf(row.line, row.boxed, row.halfOfTheMarkBefore, row.halfOfTheMarkAfter)));
    EXPECT_EQ(finding.boundsPrecision, DetectionBoundsPrecision::tight);
}

INSTANTIATE_TEST_SUITE_P(Rows, TokenBoxTest, ::testing::Values(
    TokenBoxRow{"awsKeyLeavesTheNameOfItsSetting", QStringLiteral("export AWS_ACCESS_KEY_ID=AKIAIOSFODNN7EXAMPLE now"), QStringLiteral("AWS key"),
                QStringLiteral("AKIAIOSFODNN7EXAMPLE"), QStringLiteral("AKIAIOSFODNN7EXAMPLE"), true},
    TokenBoxRow{"githubTokenLeavesTheNameOfItsSetting", QStringLiteral("GITHUB_TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a"),
                QStringLiteral("GitHub token"), QStringLiteral("ghp_16C7e42F292c6912E7710c838347Ae178B4a"),
                QStringLiteral("ghp_16C7e42F292c6912E7710c838347Ae178B4a"), true},
    TokenBoxRow{"stripeKeyLeavesTheNameOfItsSetting", QStringLiteral("STRIPE_SECRET_KEY=sk_live_4eC39HqLyjWDarjtT1zdp7dc"),
                QStringLiteral("Stripe secret key"), QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc"), QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc"), true},
    TokenBoxRow{"randomSecretLeavesTheNameOfItsSetting", QStringLiteral("SESSION_BLOB=dGhpc0lzQVJhbmRvbVRva2VuMTIzNDU2Nzg5MA=="),
                QStringLiteral("High-entropy secret"), QStringLiteral("dGhpc0lzQVJhbmRvbVRva2VuMTIzNDU2Nzg5MA=="),
                QStringLiteral("dGhpc0lzQVJhbmRvbVRva2VuMTIzNDU2Nzg5MA=="), true},
    TokenBoxRow{"paddingAfterATokenIsCovered", QStringLiteral("header Bearer dGhpc0lzQVJhbmRvbVRva2VuMTIz== sent"),
                QStringLiteral("Bearer token"), QStringLiteral("Bearer dGhpc0lzQVJhbmRvbVRva2VuMTIz"),
                QStringLiteral("Bearer dGhpc0lzQVJhbmRvbVRva2VuMTIz==")},
    TokenBoxRow{"jwtBrokenByMisreadPlus", QStringLiteral("jwt: eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl+Zm9vYmFy/cXV4 ok"),
                QStringLiteral("JWT"), QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl"),
                QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl+Zm9vYmFy/cXV4")},
    TokenBoxRow{"slackTokenBrokenByUnderscore", QStringLiteral("token xoxb-2048-9312-Qx7fLm2Rk9Tz_pW4 end"), QStringLiteral("Slack token"),
                QStringLiteral("xoxb-2048-9312-Qx7fLm2Rk9Tz"), QStringLiteral("xoxb-2048-9312-Qx7fLm2Rk9Tz_pW4")},
    TokenBoxRow{"awsKeyTakesTheAssignmentsStrayBar", QStringLiteral("AWS_ACCESS_KEY_ID=AKIA9DEA96WRYNMMGNRF| x"), QStringLiteral("AWS key"),
                QStringLiteral("AKIA9DEA96WRYNMMGNRF"), QStringLiteral("AKIA9DEA96WRYNMMGNRF|"), true},
    TokenBoxRow{"stripeKeyWholeWhenNothingAround", QStringLiteral("(sk_live_4eC39HqLyjWDarjtT1zdp7dc)"), QStringLiteral("Stripe secret key"),
                QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc"), QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc"), true, true},
    TokenBoxRow{"randomSecretAcrossADot", QStringLiteral("sig eyShbGci0iJIUZIINiJ9.K6YFMr4xn3iMKJY53NSNpOobfUcwR_oPR end"), QStringLiteral("High-entropy secret"),
                QStringLiteral("K6YFMr4xn3iMKJY53NSNpOobfUcwR_oPR"), QStringLiteral("eyShbGci0iJIUZIINiJ9.K6YFMr4xn3iMKJY53NSNpOobfUcwR_oPR")},
    TokenBoxRow{"emailThenStrayUnderscore", QStringLiteral("support17@mail.example.org_"), QStringLiteral("Email"),
                QStringLiteral("support17@mail.example.org"), QStringLiteral("support17@mail.example.org_")},
    TokenBoxRow{"googleKeyThenBracketClosingNothing", QStringLiteral("AIzaCepVNyabNEi5vCSIjUGMUK86dgsr-3_Bu6) ok"), QStringLiteral("Google API key"),
                QStringLiteral("AIzaCepVNyabNEi5vCSIjUGMUK86dgsr-3_Bu6"), QStringLiteral("AIzaCepVNyabNEi5vCSIjUGMUK86dgsr-3_Bu6)")},
    TokenBoxRow{"emailAfterStrayBar", QStringLiteral("|bob.lee@example.com, ok"), QStringLiteral("Email"),
                QStringLiteral("bob.lee@example.com"), QStringLiteral("|bob.lee@example.com"), false, true},
    TokenBoxRow{"emailKeepsItsExactBox", QStringLiteral("to=bob.lee@example.com/inbox"), QStringLiteral("Email"),
                QStringLiteral("bob.lee@example.com"), QStringLiteral("bob.lee@example.com"), true, true},
    TokenBoxRow{"accountIdKeepsItsExactBox", QStringLiteral("ref=acct_1Hc6iLgD2rLq/x"), QStringLiteral("Account/customer ID"),
                QStringLiteral("acct_1Hc6iLgD2rLq"), QStringLiteral("acct_1Hc6iLgD2rLq"), true, true}),
    test::rowName);

// A finding inside the authority of a URL also covers the URL's user information: user,
// colon, password and "@". Findings outside an authority keep their own boxes. (An
// address matched over a token and its host is displaced by the token's finding, whose
// box then covers the host too.)
INSTANTIATE_TEST_SUITE_P(UrlUserInformation, TokenBoxTest, ::testing::Values(
    TokenBoxRow{"addressMatchedInsideThePassword", QStringLiteral("DATABASE=postgres://admin:Wq8#zLp2vR@db.internal.acme-corp.com:5432/orders"),
                QStringLiteral("Email"), QStringLiteral("zLp2vR@db.internal.acme-corp.com"),
                QStringLiteral("admin:Wq8#zLp2vR@db.internal.acme-corp.com"), true, true},
    TokenBoxRow{"hostAfterAPasswordAlone", QStringLiteral("cache redis://:pa55word@10.4.0.12:6379/0"), QStringLiteral("IP address"),
                QStringLiteral("10.4.0.12"), QStringLiteral(":pa55word@10.4.0.12"), true, true},
    TokenBoxRow{"tokenAsThePassword", QStringLiteral("git clone https://x:ghp_16C7e42F292c6912E7710c838347Ae178B4a@github.com/org/repo"),
                QStringLiteral("GitHub token"), QStringLiteral("ghp_16C7e42F292c6912E7710c838347Ae178B4a"),
                QStringLiteral("x:ghp_16C7e42F292c6912E7710c838347Ae178B4a@github.com"), true, true},
    TokenBoxRow{"addressInAPathKeepsItsBox", QStringLiteral("https://ops:pw@localhost/users/bob.lee@example.com/inbox"), QStringLiteral("Email"),
                QStringLiteral("bob.lee@example.com"), QStringLiteral("bob.lee@example.com"), true, true},
    TokenBoxRow{"addressBesideAUrlKeepsItsBox", QStringLiteral("https://example.org/ bob.lee@example.com"), QStringLiteral("Email"),
                QStringLiteral("bob.lee@example.com"), QStringLiteral("bob.lee@example.com")}),
    test::rowName);

TEST(SensitiveTextDetectorTest, RunawayUserPatternsTimeOutAndTheScanGoesOn)
{
    // Both patterns backtrack for ages on these texts; each gives up at the time limit,
    // the custom pattern with no finding, the learned rule with no match.
    const QString runaway = QStringLiteral("(a+)+$");
    const QString mailbox = QString(30, u'x') + QStringLiteral("@example.com");
    const LearnedSafeRule learned(QStringLiteral("1"), LearnedSafeRule::MatchKind::pattern, QStringLiteral("(x+x+)+y"),
                                  std::nullopt, {});
    const auto findings = detect(configuration({}, {runaway}, {}, {}, {}, {learned}),
                                 {QString(34, u'a') + QStringLiteral("! call 415-555-2671"), mailbox});
    EXPECT_EQ(texts(findings), (QStringList{QStringLiteral("415-555-2671"), mailbox}));
}

} // namespace
