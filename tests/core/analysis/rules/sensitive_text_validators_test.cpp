#include "core/analysis/rules/sensitive_text_context.h"
#include "core/analysis/rules/sensitive_text_shapes.h"
#include "core/analysis/rules/sensitive_text_validators.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::sensitive_text;

namespace {

// One validator call: the value is looked up in the line to give its range.
struct ValidatorRow {
    const char *name;
    Validator validator;
    const char16_t *line;
    const char16_t *value;
    bool expected;
};

class ValidatorTest : public ::testing::TestWithParam<ValidatorRow> {};

TEST_P(ValidatorTest, Decides)
{
    const auto &row = GetParam();
    const QString line = QString::fromUtf16(row.line);
    const QString value = QString::fromUtf16(row.value);
    const qsizetype at = line.indexOf(value);
    ASSERT_GE(at, 0) << "the value must stand in the line";
    EXPECT_EQ(row.validator(value, line, TextRange{at, value.size()}), row.expected);
}

// 32 characters, eight of them once and twelve twice: entropy exactly 4.25.
constexpr const char16_t *kEntropy425 = u"aB3dE5gH7jK9mN2pQ4rSaB3dE5gH7jK9";
// 32 characters, four once and fourteen twice: entropy 4.125.
constexpr const char16_t *kEntropy4125 = u"aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN";

INSTANTIATE_TEST_SUITE_P(Phone, ValidatorTest, ::testing::Values(
    ValidatorRow{"blanksWithCallWord", isPlausiblePhoneNumber, u"please call 415 555 2671 today", u"415 555 2671", true},
    ValidatorRow{"blanksWithoutContext", isPlausiblePhoneNumber, u"ref 415 555 2671 today", u"415 555 2671", false},
    ValidatorRow{"blanksContextTooFar", isPlausiblePhoneNumber, u"tel.                              415 555 2671", u"415 555 2671", false},
    ValidatorRow{"dashes", isPlausiblePhoneNumber, u"415-555-2671", u"415-555-2671", true},
    ValidatorRow{"dots", isPlausiblePhoneNumber, u"415.555.2671", u"415.555.2671", true},
    ValidatorRow{"dotsMixedWithDash", isPlausiblePhoneNumber, u"415.555-2671", u"415.555-2671", false},
    ValidatorRow{"parentheses", isPlausiblePhoneNumber, u"(415) 555-2671", u"(415) 555-2671", true},
    ValidatorRow{"parenthesesBlanksOnly", isPlausiblePhoneNumber, u"(415) 555 2671", u"(415) 555 2671", true},
    ValidatorRow{"plusCountryCode", isPlausiblePhoneNumber, u"+1 415 555 2671", u"+1 415 555 2671", true},
    ValidatorRow{"leadingOneDashes", isPlausiblePhoneNumber, u"1-415-555-2671", u"1-415-555-2671", true},
    ValidatorRow{"leadingOneBlanksNeedContext", isPlausiblePhoneNumber, u"id 1 415 555 2671", u"1 415 555 2671", false},
    ValidatorRow{"elevenDigitsNotStartingWithOne", isPlausiblePhoneNumber, u"2-415-555-2671", u"2-415-555-2671", false},
    ValidatorRow{"tenBareDigits", isPlausiblePhoneNumber, u"4155552671", u"4155552671", false},
    ValidatorRow{"oneSeparator", isPlausiblePhoneNumber, u"415-5552671", u"415-5552671", false},
    ValidatorRow{"fewDistinctDigits", isPlausiblePhoneNumber, u"222-333-2323", u"222-333-2323", false},
    ValidatorRow{"fourDistinctDigits", isPlausiblePhoneNumber, u"222-333-4545", u"222-333-4545", true},
    ValidatorRow{"extensionIsNotCounted", isPlausiblePhoneNumber, u"415-555-2671 ext. 42", u"415-555-2671 ext. 42", true},
    ValidatorRow{"extensionX", isPlausiblePhoneNumber, u"415-555-2671 x9", u"415-555-2671 x9", true},
    ValidatorRow{"contextUpperCase", isPlausiblePhoneNumber, u"PHONE: 415 555 2671", u"415 555 2671", true}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(AccessKeyId, ValidatorTest, ::testing::Values(
    ValidatorRow{"whole", isPlausibleAccessKeyId, u"AKIAUKWDVXPTWYNIEHYQ", u"AKIAUKWDVXPTWYNIEHYQ", true},
    ValidatorRow{"splitOnceWithDigit", isPlausibleAccessKeyId, u"AKIAJ101V3PK9N931 1IPZ", u"AKIAJ101V3PK9N931 1IPZ", true},
    ValidatorRow{"splitTwiceWithDigit", isPlausibleAccessKeyId, u"AKIA4S 3SDV3CFU21 IXMO", u"AKIA4S 3SDV3CFU21 IXMO", true},
    ValidatorRow{"splitWithoutDigit", isPlausibleAccessKeyId, u"AKIAUKWDVX PTWYNIEHYQ", u"AKIAUKWDVX PTWYNIEHYQ", false},
    ValidatorRow{"atForDottedZero", isPlausibleAccessKeyId, u"AKIAMUS7J1@8YLPSCSUK", u"AKIAMUS7J1@8YLPSCSUK", true},
    ValidatorRow{"twoLookAlikeMarks", isPlausibleAccessKeyId, u"AKIAMUS7J1@8YLP&CSUK", u"AKIAMUS7J1@8YLP&CSUK", false},
    ValidatorRow{"splitThrice", isPlausibleAccessKeyId, u"AKIA4S 3SDV 3CFU21 IXMO", u"AKIA4S 3SDV 3CFU21 IXMO", false}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(Card, ValidatorTest, ::testing::Values(
    ValidatorRow{"visaGroups", isPlausibleCardNumber, u"4111 1111 1111 1111", u"4111 1111 1111 1111", true},
    ValidatorRow{"failsChecksum", isPlausibleCardNumber, u"4111 1111 1111 1112", u"4111 1111 1111 1112", false},
    ValidatorRow{"amexGroups", isPlausibleCardNumber, u"3782 822463 10005", u"3782 822463 10005", true},
    ValidatorRow{"dashes", isPlausibleCardNumber, u"5555-5555-5555-4444", u"5555-5555-5555-4444", true},
    ValidatorRow{"twelveDigits", isPlausibleCardNumber, u"424242424242", u"424242424242", false},
    ValidatorRow{"twentyDigits", isPlausibleCardNumber, u"42424242424242424242", u"42424242424242424242", false},
    ValidatorRow{"arabicIndicDigits", isPlausibleCardNumber, u"\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661", u"\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661", true}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(Account, ValidatorTest, ::testing::Values(
    ValidatorRow{"customerPrefix", isPlausibleAccountIdentifier, u"customer_8f3k2m9q", u"customer_8f3k2m9q", true},
    ValidatorRow{"acctDash", isPlausibleAccountIdentifier, u"acct-77120931", u"acct-77120931", true},
    ValidatorRow{"lettersOnly", isPlausibleAccountIdentifier, u"customer_abcdefgh", u"customer_abcdefgh", false},
    ValidatorRow{"randomLettersWithoutADigit", isPlausibleAccountIdentifier, u"acct_bSyIAOFpYypWHC", u"acct_bSyIAOFpYypWHC", true},
    ValidatorRow{"wordWithACapital", isPlausibleAccountIdentifier, u"customer_Portal", u"customer_Portal", false},
    ValidatorRow{"capitalWords", isPlausibleAccountIdentifier, u"account_SETTINGS", u"account_SETTINGS", false},
    ValidatorRow{"tenantWithoutContext", isPlausibleAccountIdentifier, u"routing tenant_8f3k2m9q", u"tenant_8f3k2m9q", false},
    ValidatorRow{"tenantWithContext", isPlausibleAccountIdentifier, u"Tenant ID: tenant_8f3k2m9q", u"tenant_8f3k2m9q", true},
    ValidatorRow{"tenantContextAfter", isPlausibleAccountIdentifier, u"tenant_8f3k2m9q (workspace id)", u"tenant_8f3k2m9q", true},
    ValidatorRow{"tenantContextOnOtherLine", isPlausibleAccountIdentifier, u"tenant id\ntenant_8f3k2m9q", u"tenant_8f3k2m9q", false},
    ValidatorRow{"tenantContextTooFar", isPlausibleAccountIdentifier, u"tenant id                                                 tenant_8f3k2m9q", u"tenant_8f3k2m9q", false},
    ValidatorRow{"workloadName", isPlausibleAccountIdentifier, u"account-analytics-worker-01", u"account-analytics-worker-01", false},
    ValidatorRow{"placeholderWithDigit", isPlausibleAccountIdentifier, u"x", u"x", false}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(HighEntropy, ValidatorTest, ::testing::Values(
    ValidatorRow{"exactly425Passes", isPlausibleHighEntropySecret, kEntropy425, kEntropy425, true},
    ValidatorRow{"between38And425WithoutContext", isPlausibleHighEntropySecret, kEntropy4125, kEntropy4125, false},
    ValidatorRow{"between38And425WithTokenBefore", isPlausibleHighEntropySecret, u"token: aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN", kEntropy4125, true},
    ValidatorRow{"between38And425WithSecretAfter", isPlausibleHighEntropySecret, u"aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN (secret)", kEntropy4125, true},
    ValidatorRow{"contextBeyond24After", isPlausibleHighEntropySecret, u"aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN                         secret", kEntropy4125, false},
    ValidatorRow{"twentySevenNeverPass", isPlausibleHighEntropySecret, u"token: Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Y", u"Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Y", false},
    ValidatorRow{"lowEntropyWithContext", isPlausibleHighEntropySecret, u"token aaaaaaaaaaaaaaaaaaaaaaaaaaaaAAAA1111", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaAAAA1111", false},
    ValidatorRow{"orderPrefix", isPlausibleHighEntropySecret, u"order_Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1", u"order_Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1", false},
    ValidatorRow{"mixedCaseUuid", isPlausibleHighEntropySecret, u"3f2504E0-4F89-41d3-9a0c-0305e82C3301", u"3f2504E0-4F89-41d3-9a0c-0305e82C3301", false},
    ValidatorRow{"twoSlashes", isPlausibleHighEntropySecret, u"Zq8Xw2Lp5R/t9Vn3Bk7Hm/4Jc6Yd1Wf0", u"Zq8Xw2Lp5R/t9Vn3Bk7Hm/4Jc6Yd1Wf0", false},
    ValidatorRow{"containsProd", isPlausibleHighEntropySecret, u"Zq8Xw2Lp5Rprodt9Vn3Bk7Hm4Jc6Yd1Wf0", u"Zq8Xw2Lp5Rprodt9Vn3Bk7Hm4Jc6Yd1Wf0", false},
    ValidatorRow{"randomMixed", isPlausibleHighEntropySecret, u"Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1Wf0", u"Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1Wf0", true}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(Placeholder, ValidatorTest, ::testing::Values(
    ValidatorRow{"randomValue", isNotPlaceholder, u"s3cr3tV4lue", u"s3cr3tV4lue", true},
    ValidatorRow{"changeme", isNotPlaceholder, u"changeme", u"changeme", false},
    ValidatorRow{"eightX", isNotPlaceholder, u"xxxxxxxx", u"xxxxxxxx", false}),
    test::rowName);

struct PlaceholderRow {
    const char *name;
    const char16_t *value;
    bool expected;
};

class PlaceholderTest : public ::testing::TestWithParam<PlaceholderRow> {};

TEST_P(PlaceholderTest, Recognises)
{
    EXPECT_EQ(isPlaceholderValue(QString::fromUtf16(GetParam().value)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlaceholderTest, ::testing::Values(
    PlaceholderRow{"word", u"changeme", true},
    PlaceholderRow{"quotedUpperCase", u"'CHANGEME'", true},
    PlaceholderRow{"blanksAround", u"  \"your_key_here\"  ", true},
    PlaceholderRow{"dashedWord", u"your-token-here", true},
    PlaceholderRow{"masks", u"x*-X", true},
    PlaceholderRow{"empty", u"", true},
    PlaceholderRow{"onlyQuotes", u"\"\"", true},
    PlaceholderRow{"tabIsNotStripped", u"\tchangeme", false},
    PlaceholderRow{"longerWord", u"secrets", false},
    PlaceholderRow{"realValue", u"hunter22", false}),
    test::rowName);

TEST(SensitiveTextShapesTest, Entropy)
{
    EXPECT_EQ(shannonEntropy(QString()), 0.0);
    EXPECT_EQ(shannonEntropy(QStringLiteral("aaaa")), 0.0);
    EXPECT_EQ(shannonEntropy(QStringLiteral("abab")), 1.0);
    EXPECT_EQ(shannonEntropy(QStringLiteral("abcd")), 2.0);
    EXPECT_EQ(shannonEntropy(QString::fromUtf16(kEntropy425)), 4.25);
    EXPECT_EQ(shannonEntropy(QString::fromUtf16(kEntropy4125)), 4.125);
    // A flag is one character: "a" and a flag, twice each.
    EXPECT_EQ(shannonEntropy(QString::fromUtf16(u"a\U0001F1FA\U0001F1F8a\U0001F1FA\U0001F1F8")), 1.0);
}

TEST(SensitiveTextShapesTest, WorkloadPathBuildInfrastructureMetric)
{
    EXPECT_TRUE(looksLikeWorkloadName(QStringLiteral("acct-billing-worker")));
    EXPECT_FALSE(looksLikeWorkloadName(QStringLiteral("acct-billingworker"))); // one separator
    EXPECT_FALSE(looksLikeWorkloadName(QStringLiteral("acct-9f8e-77aa"))); // no workload word

    EXPECT_TRUE(looksLikePath(QStringLiteral("~/projects")));
    EXPECT_TRUE(looksLikePath(QStringLiteral("C:\\Users")));
    EXPECT_TRUE(looksLikePath(QStringLiteral("a/b/c")));
    EXPECT_TRUE(looksLikePath(QStringLiteral("myLogStream2024")));
    EXPECT_FALSE(looksLikePath(QStringLiteral("abc/def")));

    EXPECT_TRUE(looksLikeBuildIdentifier(QStringLiteral("ReleaseBuild42")));
    EXPECT_TRUE(looksLikeBuildIdentifier(QStringLiteral("a-b-c-d-123456")));
    EXPECT_TRUE(looksLikeBuildIdentifier(QStringLiteral("1.2.3.4567")));
    EXPECT_TRUE(looksLikeBuildIdentifier(QStringLiteral("1.2.3.456")));
    EXPECT_FALSE(looksLikeBuildIdentifier(QStringLiteral("1.2.34567")));
    EXPECT_FALSE(looksLikeBuildIdentifier(QStringLiteral("a-b-c-12345")));

    EXPECT_TRUE(looksLikeInfrastructureName(QStringLiteral("edge-cache_eu")));
    EXPECT_FALSE(looksLikeInfrastructureName(QStringLiteral("edge-cache")));

    EXPECT_TRUE(looksLikeMetricName(QStringLiteral("kafka_consumer_lag")));
    EXPECT_FALSE(looksLikeMetricName(QStringLiteral("lag_1234_5678")));
    EXPECT_FALSE(looksLikeMetricName(QStringLiteral("metric")));
}

TEST(SensitiveTextContextTest, WindowsStayOnTheMatchLineAndOnCharacterBoundaries)
{
    const QString line = QString::fromUtf16(u"acct \U0001F1FA\U0001F1F8 7");
    // The range ends inside the flag: no window, so no context.
    EXPECT_FALSE(hasAccountContext(line, TextRange{5, 1}));
    EXPECT_TRUE(hasAccountContext(line, TextRange{5, 4}));
    EXPECT_FALSE(hasAccountContext(line, TextRange{5, 40}));

    const QString twoLines = QStringLiteral("token\nZq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1Wf0");
    EXPECT_FALSE(hasSecretContext(twoLines, TextRange{6, 30}));
    EXPECT_TRUE(hasSecretContext(QStringLiteral("token Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1Wf0"), TextRange{6, 30}));
    // 80 characters before reach the phrase; 81 do not.
    const QString far = QStringLiteral("token") + QString(75, u' ') + QStringLiteral("Zq8Xw");
    EXPECT_TRUE(hasSecretContext(far, TextRange{80, 5}));
    const QString tooFar = QStringLiteral("token") + QString(76, u' ') + QStringLiteral("Zq8Xw");
    EXPECT_FALSE(hasSecretContext(tooFar, TextRange{81, 5}));
}

TEST(SensitiveTextContextTest, PhoneWordsAreWholeWords)
{
    const QString line = QStringLiteral("telemetry 415 555 2671");
    EXPECT_FALSE(hasPhoneContext(line, TextRange{10, 12}));
    EXPECT_TRUE(hasPhoneContext(QStringLiteral("Tel: 415 555 2671"), TextRange{5, 12}));
    // 32 UTF-16 units before the match: "fax" ends 29 units before it.
    const QString far = QStringLiteral("fax") + QString(29, u' ') + QStringLiteral("415 555 2671");
    EXPECT_TRUE(hasPhoneContext(far, TextRange{32, 12}));
    const QString tooFar = QStringLiteral("fax") + QString(30, u' ') + QStringLiteral("415 555 2671");
    EXPECT_FALSE(hasPhoneContext(tooFar, TextRange{33, 12}));
}

} // namespace
