#include "core/analysis/rules/sensitive_text_detector.h"

#include "support/row_name.h"
#include "support/synthetic_text_line.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// One line through the built-in rules with the default configuration: the labels and
// matched texts it must give, left to right.
struct MatchingRow {
    const char *name;
    const char16_t *line;
    QList<std::pair<const char *, const char16_t *>> expected;
};

class RuleMatchingTest : public ::testing::TestWithParam<MatchingRow> {};

TEST_P(RuleMatchingTest, FindsExactly)
{
    const auto &row = GetParam();
    static const SensitiveTextDetector detector{CustomDetectionConfiguration()};
    const auto findings = detector.detect({velmora::test::monospaceLine(QString::fromUtf16(row.line))});
    QStringList actual;
    for (const Detection &finding : findings)
        actual.append(finding.label + QStringLiteral(" | ") + finding.matchedText.value_or(QString()));
    QStringList expected;
    for (const auto &[label, text] : row.expected)
        expected.append(QString::fromUtf8(label) + QStringLiteral(" | ") + QString::fromUtf16(text));
    EXPECT_EQ(actual, expected);
}

constexpr const char *kPhone = "Phone number";
constexpr const char *kCard = "Card number";
constexpr const char *kAccount = "Account/customer ID";
constexpr const char *kEnv = "Environment secret";
constexpr const char *kEntropy = "High-entropy secret";

INSTANTIATE_TEST_SUITE_P(Phones, RuleMatchingTest, ::testing::Values(
    MatchingRow{"blanksWithContext", u"Please call 415 555 2671 after 5pm", {{kPhone, u"415 555 2671"}}},
    MatchingRow{"blanksWithoutContext", u"Order 415 555 2671 shipped", {}},
    MatchingRow{"dashes", u"Mobile: 415-555-2671", {{kPhone, u"415-555-2671"}}},
    MatchingRow{"dashesNoContext", u"ref 415-555-2671", {{kPhone, u"415-555-2671"}}},
    MatchingRow{"dots", u"ref 415.555.2671", {{kPhone, u"415.555.2671"}}},
    MatchingRow{"parentheses", u"ref (415) 555 2671", {{kPhone, u"(415) 555 2671"}}},
    MatchingRow{"plusCountryCode", u"ref +1 415 555 2671", {{kPhone, u"+1 415 555 2671"}}},
    MatchingRow{"leadingOneDashes", u"ref 1-415-555-2671", {{kPhone, u"1-415-555-2671"}}},
    MatchingRow{"tenBareDigits", u"ref 4155552671", {}},
    MatchingRow{"oneSeparator", u"ref 415-5552671", {}},
    MatchingRow{"fewDistinctDigits", u"ref 222-333-2323", {}},
    MatchingRow{"extension", u"ref 415-555-2671 ext. 42 now", {{kPhone, u"415-555-2671 ext. 42"}}},
    MatchingRow{"exchangeStartsWithZero", u"ref 415-055-2671", {}},
    MatchingRow{"exchangeStartsWithOne", u"ref 415-155-2671", {}}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(Cards, RuleMatchingTest, ::testing::Values(
    MatchingRow{"luhnGroups", u"card 4111 1111 1111 1111 exp 12/29", {{kCard, u"4111 1111 1111 1111"}}},
    MatchingRow{"failsLuhn", u"card 4111 1111 1111 1112", {}},
    MatchingRow{"twelveDigits", u"ref 424242424242", {}}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(Accounts, RuleMatchingTest, ::testing::Values(
    MatchingRow{"customerPrefix", u"owner customer_8f3k2m9q", {{kAccount, u"customer_8f3k2m9q"}}},
    MatchingRow{"tenantWithoutContext", u"routing tenant_8f3k2m9q", {}},
    MatchingRow{"tenantWithContext", u"Tenant ID: tenant_8f3k2m9q", {{kAccount, u"tenant_8f3k2m9q"}}},
    MatchingRow{"lettersOnly", u"owner customer_abcdefgh", {}},
    MatchingRow{"workloadName", u"pod account-analytics-worker-01 restarted", {}}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(EnvironmentSecrets, RuleMatchingTest, ::testing::Values(
    MatchingRow{"valueAlone", u"DB_PASSWORD=h7Kq2xPz", {{kEnv, u"h7Kq2xPz"}}},
    MatchingRow{"quotedAfterExport", u"export STRIPE_API_KEY='h7Kq2xPz9'", {{kEnv, u"h7Kq2xPz9"}}},
    MatchingRow{"inBrackets", u"$(DB_PASSWORD=h7Kq2xPz make deploy)", {{kEnv, u"h7Kq2xPz"}}},
    MatchingRow{"apostropheInsideAValue", u"DB_PASSWORD=sAF'005jJx-4cG7 # rotated", {{kEnv, u"sAF'005jJx-4cG7"}}},
    MatchingRow{"quotesAroundAValueStayOut", u"API_TOKEN='h7Kq2xPz9', next", {{kEnv, u"h7Kq2xPz9"}}},
    MatchingRow{"placeholder", u"DB_PASSWORD=changeme", {}},
    MatchingRow{"eightX", u"DB_PASSWORD=xxxxxxxx", {}},
    MatchingRow{"bareKeyword", u"PASSWORD=h7Kq2xPz", {}}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(HighEntropy, RuleMatchingTest, ::testing::Values(
    MatchingRow{"twentySevenCharacters", u"token: Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1", {}},
    MatchingRow{"middleEntropyWithContext", u"token: aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN", {{kEntropy, u"aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN"}}},
    MatchingRow{"middleEntropyWithoutContext", u"value aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN", {}},
    MatchingRow{"exactly425WithoutContext", u"value aB3dE5gH7jK9mN2pQ4rSaB3dE5gH7jK9", {{kEntropy, u"aB3dE5gH7jK9mN2pQ4rSaB3dE5gH7jK9"}}},
    MatchingRow{"valueAfterASettingsName", u"token=aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN", {{kEntropy, u"aB3dE5gH7jK9mN2pQ4aB3dE5gH7jK9mN"}}},
    MatchingRow{"hexKeyAfterItsName", u"ENCRYPTION_KEY=18ac3e7343f016890c510e93f935261169d9e3f565436429830faf0934f4f8e4",
                {{kEntropy, u"18ac3e7343f016890c510e93f935261169d9e3f565436429830faf0934f4f8e4"}}},
    MatchingRow{"commitHashAfterItsName", u"GIT_COMMIT_SHA=79f1edabacb88cbd821788e8a4c24e42207d4ff2", {}},
    MatchingRow{"digestAfterItsName", u"ASSET_DIGEST=sha256c5fa27ce2d9e04758bfd2d7d4ba0036afb5dcd54a84c2add666c69e6241c79e2", {}},
    MatchingRow{"paddingStaysWithItsToken", u"blob dGhpc0lzQVJhbmRvbVRva2VuMTIzNDU2Nzg5MA==", {{kEntropy, u"dGhpc0lzQVJhbmRvbVRva2VuMTIzNDU2Nzg5MA=="}}},
    MatchingRow{"equalsSignInsideAMixedRun", u"value aB3dE5gH7j=K9mN2pQ4rSaB3dE5gH7jK9", {{kEntropy, u"aB3dE5gH7j=K9mN2pQ4rSaB3dE5gH7jK9"}}},
    MatchingRow{"orderPrefix", u"value order_Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1", {}},
    MatchingRow{"mixedCaseUuid", u"id 3f2504E0-4F89-41d3-9a0c-0305e82C3301", {}},
    MatchingRow{"twoSlashes", u"value Zq8Xw2Lp5R/t9Vn3Bk7Hm/4Jc6Yd1Wf0", {}},
    MatchingRow{"containsProd", u"value Zq8Xw2Lp5Rprodt9Vn3Bk7Hm4Jc6Yd1Wf0", {}}),
    test::rowName);

INSTANTIATE_TEST_SUITE_P(CaseAndLength, RuleMatchingTest, ::testing::Values(
    MatchingRow{"confidentialLowerCase", u"this deck is confidential", {{"Confidential label", u"confidential"}}},
    MatchingRow{"internalOnlyAcrossBlanks", u"INTERNAL   ONLY", {{"Confidential label", u"INTERNAL   ONLY"}}},
    MatchingRow{"bearerLowerCase", u"authorization: bearer 9f8e7d6c5b4a", {}},
    MatchingRow{"bearerCapitalised", u"Authorization: Bearer 9f8e7d6c5b4a", {{"Bearer token", u"Bearer 9f8e7d6c5b4a"}}},
    MatchingRow{"githubTwentyCharacters", u"ghp_aaaaaaaaaabbbbbbbbbb", {{"GitHub token", u"ghp_aaaaaaaaaabbbbbbbbbb"}}},
    MatchingRow{"githubNineteenCharacters", u"ghp_aaaaaaaaaabbbbbbbbb", {}}),
    test::rowName);

// Tokens whose last character is "-" are covered whole; tokens that end otherwise
// match as they always did.
INSTANTIATE_TEST_SUITE_P(FinalDash, RuleMatchingTest, ::testing::Values(
    MatchingRow{"googleKeyEndingInDash", u"key AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEa- ok", {{"Google API key", u"AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEa-"}}},
    MatchingRow{"googleKey", u"key AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEab.", {{"Google API key", u"AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEab"}}},
    MatchingRow{"googleKeyThenDashAndMore", u"GOOGLE_KEY=AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEQe-dev", {{"Google API key", u"AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEQe"}}},
    MatchingRow{"googleKeyThenUnderscoreAndMore", u"id AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEQe_staging", {{"Google API key", u"AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEQe"}}},
    MatchingRow{"jwtEndingInDash", u"jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.Qw7-x_9- end", {{"JWT", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.Qw7-x_9-"}}},
    MatchingRow{"jwt", u"jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.Qw7x9, end", {{"JWT", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.Qw7x9"}}},
    MatchingRow{"openAiKeyEndingInDash", u"sk-proj-Ab3dEf6hIj9kLm2nOp5q- here", {{"OpenAI API key", u"sk-proj-Ab3dEf6hIj9kLm2nOp5q-"}}},
    MatchingRow{"openAiKey", u"sk-Ab3dEf6hIj9kLm2nOp5qRs", {{"OpenAI API key", u"sk-Ab3dEf6hIj9kLm2nOp5qRs"}}},
    MatchingRow{"slackTokenEndingInDash", u"xoxb-1234567890-abcdefghij- x", {{"Slack token", u"xoxb-1234567890-abcdefghij-"}}},
    MatchingRow{"slackToken", u"xoxb-1234567890-abcdefghij", {{"Slack token", u"xoxb-1234567890-abcdefghij"}}}),
    test::rowName);

constexpr const char *kAws = "AWS key";
constexpr const char *kSlack = "Slack token";

// Keys of a fixed shape as the recogniser may read them: a look-alike, a lost or extra
// character, a blank inside, a word run into them. Near misses the shape does not vouch
// for stay unfound.
INSTANTIATE_TEST_SUITE_P(ReadImperfectly, RuleMatchingTest, ::testing::Values(
    MatchingRow{"awsKeyJoinedToTheWordBefore", u"here is the staging keyAKIAUK3WDVXPTWYNIEHY", {{kAws, u"AKIAUK3WDVXPTWYNIEHY"}}},
    MatchingRow{"awsKeyAfterUnderscore", u"KEY_AKIAUK3WDVXPTWYNIEHY", {{kAws, u"AKIAUK3WDVXPTWYNIEHY"}}},
    MatchingRow{"awsKeySplitTwice", u"AWS_ACCESS_KEY_ID=AKIA4S 3SDV3CFU21 IXMO", {{kAws, u"AKIA4S 3SDV3CFU21 IXMO"}}},
    MatchingRow{"awsKeySplitOnce", u"key AKIAJ101V3PK9N93 1IPZ ok", {{kAws, u"AKIAJ101V3PK9N93 1IPZ"}}},
    MatchingRow{"awsKeyThenCapitals", u"AKIAUK3WDVXPTWYNIEHY IS ACTIVE", {{kAws, u"AKIAUK3WDVXPTWYNIEHY"}}},
    MatchingRow{"awsKeyWithAtForDottedZero", u"here is the staging key AKIAMUS7J1@8YLPSCSUK", {{kAws, u"AKIAMUS7J1@8YLPSCSUK"}}},
    MatchingRow{"awsKeyWithTwoLookAlikeMarks", u"key AKIAMUS7J1@8YLP&CSUK", {}},
    MatchingRow{"awsKeyThenStrayUnderscore", u"key AKIAUK3WDVXPTWYNIEHY_", {{kAws, u"AKIAUK3WDVXPTWYNIEHY"}}},
    MatchingRow{"stripeKeyThenStrayUnderscore", u"STRIPE_KEY=sk_test_Ba9hMTX98khOwhtjzhi35Hve_",
                {{"Stripe secret key", u"sk_test_Ba9hMTX98khOwhtjzhi35Hve"}}},
    MatchingRow{"awsKeySplitThrice", u"key AKIA4S 3SDV 3CFU21 IXMO", {}},
    MatchingRow{"awsPhraseInCapitals", u"AKIAS ARE ROTATED DAILY", {}},
    MatchingRow{"awsKeyAfterACapital", u"XAKIAUK3WDVXPTWYNIEHY", {}},
    MatchingRow{"slackTokenSplitBesideDashes", u"bot token: xoxb-07651167119- 294389678506 -mhn4txlLCXIGm6YozZ4msk9fz",
                {{kSlack, u"xoxb-07651167119- 294389678506 -mhn4txlLCXIGm6YozZ4msk9fz"}}},
    MatchingRow{"slackTokenSplitInsideParts", u"bot token: xoxb-61518284350-840531 182037-dINxxVBbfeOxcvht 1OVydU2I",
                {{kSlack, u"xoxb-61518284350-840531 182037-dINxxVBbfeOxcvht 1OVydU2I"}}},
    MatchingRow{"slackBotTokenThenWord", u"xoxb-43202296411-696590653376-vFrS0JNzMma6SR7BEHV36QPi is live",
                {{kSlack, u"xoxb-43202296411-696590653376-vFrS0JNzMma6SR7BEHV36QPi"}}},
    MatchingRow{"slackBotTokenThenALineNumber", u"xoxb-19939046026-030120739084-xiGHI4rZk4rfdUQxTMCfu7HB 7 SUPPORT_EMAIL=x",
                {{kSlack, u"xoxb-19939046026-030120739084-xiGHI4rZk4rfdUQxTMCfu7HB"}}},
    MatchingRow{"slackBotTokenWithItsLastCharacterAfterABlank", u"xoxb-29596243587-735419182889-X4mncHh6bb2OCKCRBSXB2cN 2",
                {{kSlack, u"xoxb-29596243587-735419182889-X4mncHh6bb2OCKCRBSXB2cN 2"}}},
    MatchingRow{"slackShortTokenThenWords", u"xoxb-1234567890-abcdefghij is revoked", {{kSlack, u"xoxb-1234567890-abcdefghij"}}},
    MatchingRow{"slackSplitPartsTooShort", u"xoxb-1234 5678-1234 5678-abcdefghij klmnopqrst", {}},
    MatchingRow{"jwtWithAtForDottedZero", u"\"jwt\": \"eyJhbGciOiJIUzI1NiJ9.eyJRnap3-@_ykWkhrj1hNZ.4y83-gxVdsW7y@z1ZF\"",
                {{"JWT", u"eyJhbGciOiJIUzI1NiJ9.eyJRnap3-@_ykWkhrj1hNZ.4y83-gxVdsW7y@z1ZF"}}},
    MatchingRow{"jwtWithAmpersandForEight", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.OOHPOSTswQ&knN7hv",
                {{"JWT", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.OOHPOSTswQ&knN7hv"}}},
    MatchingRow{"jwtThenAtOfAnAddress", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.Qw7x9@ end",
                {{"JWT", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.Qw7x9"}}},
    MatchingRow{"urlWhoseColonWasLost", u"Export link https//api.example.com/v1/export?user=215&token=4C0Ppx9zSyHHUQRghjuo",
                {{"URL query token", u"4C0Ppx9zSyHHUQRghjuo"}}},
    MatchingRow{"queryTokenAfterAUrlWithOneSlash", u"see https/api.example.com/v1/export?token=4C0Ppx9zSy", {{"URL query token", u"4C0Ppx9zSy"}}},
    MatchingRow{"googleKeyOneShort", u"AIzaCepVNyabNEi5vCSIjUGMUK86dgsr-3_Bu6)", {{"Google API key", u"AIzaCepVNyabNEi5vCSIjUGMUK86dgsr-3_Bu6"}}},
    MatchingRow{"googleKeyOneLong", u"key AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEQex ok", {{"Google API key", u"AIzaSyD4kR9xQ2mN7pL5tV8wB3cF6hJ1gK0sEQex"}}},
    MatchingRow{"openAiKeyWithTildeAfterProject", u"OPENAI_API_KEY=sk-proj~d4mLYML213dgoGVvun_yj4Qwa-Ro6LHShdWSkvQj",
                {{"OpenAI API key", u"sk-proj~d4mLYML213dgoGVvun_yj4Qwa-Ro6LHShdWSkvQj"}}},
    MatchingRow{"openAiKeyWithLongDashAfterProject", u"OPENAI_API_KEY=sk-proj\u2014p-7aP-NV-hIUB76qrXXgF1JQMpHs1nVRLG5pGsTc",
                {{"OpenAI API key", u"sk-proj\u2014p-7aP-NV-hIUB76qrXXgF1JQMpHs1nVRLG5pGsTc"}}},
    MatchingRow{"customerIdWithItsFirstLetterTwice", u"ccustomer_8cVnPTwAeUBC acct_rlBD9md9mOBfdm active",
                {{kAccount, u"customer_8cVnPTwAeUBC"}, {kAccount, u"acct_rlBD9md9mOBfdm"}}},
    MatchingRow{"accountIdWithItsFirstLetterTwice", u"owner aacct_rlBD9md9mOBfdm", {{kAccount, u"acct_rlBD9md9mOBfdm"}}},
    MatchingRow{"customerIdAfterAnotherLetter", u"owner xcustomer_8cVnPTwAeUBC", {}},
    MatchingRow{"customerIdAfterTwoLetters", u"owner cccustomer_8cVnPTwAeUBC", {}},
    MatchingRow{"emailThenStrayUnderscore", u"support17@mail.example.org_", {{"Email", u"support17@mail.example.org"}}},
    MatchingRow{"emailThenLetters", u"bob@example.comX1 ok", {}},
    MatchingRow{"emailWithAtForDottedZero", u"\"owner\": \"1i.doe@5@mail.example.org\",", {{"Email", u"1i.doe@5@mail.example.org"}}},
    MatchingRow{"emailAfterAnAddressAndAt", u"cc alice@example.com@bob", {{"Email", u"alice@example.com"}}},
    MatchingRow{"queryTokenOfAUrlReadWithABlank", u"Export link: https://api.example.com/v1/export? user=53 1&token=9RINZPc3S65bcCdGFESP",
                {{"URL query token", u"9RINZPc3S65bcCdGFESP"}}},
    MatchingRow{"formBodySecret", u"curl -d grant_type=client&client_secret=Zx81kQp2Lm", {{"URL query token", u"Zx81kQp2Lm"}}},
    MatchingRow{"assignmentWithoutQuery", u"token=Zx81kQp2Lm", {}},
    MatchingRow{"ampersandInProse", u"R&D token=Zx81kQp2Lm", {}},
    MatchingRow{"stripeLiveWithCapitalI", u"sk_Iive_9rdW9jmPXHtI6Cgsir90IPZI", {{"Stripe secret key", u"sk_Iive_9rdW9jmPXHtI6Cgsir90IPZI"}}},
    MatchingRow{"restrictedKeyReadWithoutADigit", u"STRIPE_RESTRICTED_KEY=rk_live_NTSLqkDdVjOGEacCLNCHUWUH|",
                {{"Stripe secret key", u"rk_live_NTSLqkDdVjOGEacCLNCHUWUH"}}}),
    test::rowName);

// The comment after an authorized key names an account and a host: all of it is covered.
INSTANTIATE_TEST_SUITE_P(SshKeys, RuleMatchingTest, ::testing::Values(
    MatchingRow{"commentWithHost", u"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl alice@build-01",
                {{"SSH public key", u"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl alice@build-01"}}},
    MatchingRow{"commentWithoutHost", u"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7vbqajDhA1pL9v0rT4xKqWmZbN8e2s laptop",
                {{"SSH public key", u"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7vbqajDhA1pL9v0rT4xKqWmZbN8e2s laptop"}}},
    MatchingRow{"dashReadAsTilde", u"KEY=\"ssh~ed25519 AAAAC3NzaC11ZD11NTESAAAAIskhgEdcvj8uoZsxOBFgzHi4iU36Gzfkf58SntJDy4at\"",
                {{"SSH public key", u"ssh~ed25519 AAAAC3NzaC11ZD11NTESAAAAIskhgEdcvj8uoZsxOBFgzHi4iU36Gzfkf58SntJDy4at\""}}},
    MatchingRow{"dashLost", u"ssh ed25519 AAAAC3NzaC112D11NTESAAAAI77BxjnKxwupgTKJjDASXe1409PGMqDYbONRAAALC",
                {{"SSH public key", u"ssh ed25519 AAAAC3NzaC112D11NTESAAAAI77BxjnKxwupgTKJjDASXe1409PGMqDYbONRAAALC"}}},
    MatchingRow{"commentEndsAtComma", u"keys: ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7vbqajDhA1pL9v0rT4xKqWmZbN8e2s bob@host, next",
                {{"SSH public key", u"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7vbqajDhA1pL9v0rT4xKqWmZbN8e2s bob@host"}}}),
    test::rowName);

} // namespace
