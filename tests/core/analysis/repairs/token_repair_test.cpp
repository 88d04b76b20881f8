#include "core/analysis/repairs/token_repair.h"
#include "core/analysis/repairs/dotted_address_repair.h"

#include "support/read_characters.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::charactersOf;
using velmora::test::looselySpacedCharactersOf;
using velmora::test::textOf;

namespace {

struct RepairRow {
    const char *name;
    QString read;
    QString doubtful; ///< the character offering the alternatives (its first occurrence)
    QList<SymbolChoice> alternatives;
    QString repaired;
};

class TokenRepairTest : public ::testing::TestWithParam<RepairRow> {};

TEST_P(TokenRepairTest, RepairsOnlyWhatNoTokenHolds)
{
    const RepairRow &row = GetParam();
    QList<ReadCharacter> characters = charactersOf(row.read, row.read.indexOf(row.doubtful), row.alternatives);
    const int replaced = repairTokenRuns(characters);
    EXPECT_EQ(textOf(characters), row.repaired);
    EXPECT_EQ(replaced, row.read == row.repaired ? 0 : 1);
}

const QList<SymbolChoice> sixFirst{{QStringLiteral("6"), 0.75}, {QStringLiteral("d"), 0.2}};
const QList<SymbolChoice> zeroAfterQ{{QStringLiteral("Q"), 0.7}, {QStringLiteral("0"), 0.65}};
const QList<SymbolChoice> markThenLetter{{QStringLiteral("\\"), 0.7}, {QStringLiteral("l"), 0.6}};

INSTANTIATE_TEST_SUITE_P(Rows, TokenRepairTest, ::testing::Values(
    RepairRow{"accentedLetterInKey", QStringLiteral("sk_live_FPJfdéb7GHMpJW"), QStringLiteral("é"), sixFirst, QStringLiteral("sk_live_FPJfd6b7GHMpJW")},
    RepairRow{"barInKeyTakesTheFirstLetter", QStringLiteral("sk_test_bME2|SWSJfh1C"), QStringLiteral("|"), markThenLetter, QStringLiteral("sk_test_bME2lSWSJfh1C")},
    RepairRow{"unopenedBracketInKey", QStringLiteral("AIzaHBZTRgWHrjT)PdxI"), QStringLiteral(")"), markThenLetter, QStringLiteral("AIzaHBZTRgWHrjTlPdxI")},
    RepairRow{"atSignWithoutDomainInKey", QStringLiteral("AKIAIZLGKGZHS7N@7JKO"), QStringLiteral("@"), zeroAfterQ, QStringLiteral("AKIAIZLGKGZHS7NQ7JKO")},
    RepairRow{"atSignWithoutAlternativesIsZero", QStringLiteral("AKIAIZLGKGZHS7N@7JKO"), QStringLiteral("@"), {}, QStringLiteral("AKIAIZLGKGZHS7N07JKO")},
    RepairRow{"firstOfTwoAtSigns", QStringLiteral("m.kowalski5@@globex.net"), QStringLiteral("@"), {{QStringLiteral("0"), 0.6}}, QStringLiteral("m.kowalski50@globex.net")},
    RepairRow{"addressKeepsItsAtSign", QStringLiteral("yuki.patel71@umbrella-corp.com"), QStringLiteral("@"), {{QStringLiteral("a"), 0.6}}, QStringLiteral("yuki.patel71@umbrella-corp.com")},
    RepairRow{"atSignBeforeUnderscoreInJwt", QStringLiteral("eyJhbGci0iJIUZI1NiJ9.eyJRnap3-@_ykWkhrj1h.4y83"), QStringLiteral("@"),
              {{QStringLiteral("0"), 0.6}}, QStringLiteral("eyJhbGci0iJIUZI1NiJ9.eyJRnap3-0_ykWkhrj1h.4y83")},
    RepairRow{"addressInQuotesKeepsItsAtSign", QStringLiteral("\"m.kowalski02@umbrella-corp.com\","), QStringLiteral("@"),
              {{QStringLiteral("0"), 0.6}}, QStringLiteral("\"m.kowalski02@umbrella-corp.com\",")},
    RepairRow{"hostBeforePathKeepsItsAtSign", QStringLiteral("git@github.com:team42/repo_name.git"), QStringLiteral("@"),
              {{QStringLiteral("0"), 0.6}}, QStringLiteral("git@github.com:team42/repo_name.git")},
    RepairRow{"addressInCommaJoinedCellsKeepsItsAtSign", QStringLiteral("72a8e06,Priya,maria.doe@example.com,+1"), QStringLiteral("@"),
              {{QStringLiteral("a"), 0.6}}, QStringLiteral("72a8e06,Priya,maria.doe@example.com,+1")},
    RepairRow{"addressWithTildeForHyphenKeepsItsAtSign", QStringLiteral("SUPPORT_EMAIL=fokafor@acme~corp.com"), QStringLiteral("@"),
              {{QStringLiteral("f"), 0.63}}, QStringLiteral("SUPPORT_EMAIL=fokafor@acme~corp.com")},
    RepairRow{"addressInAngleBracketsKeepsItsAtSign", QStringLiteral("<maria.doe33@globex.net>"), QStringLiteral("@"),
              {{QStringLiteral("d"), 0.6}}, QStringLiteral("<maria.doe33@globex.net>")},
    RepairRow{"addressAfterEqualsKeepsItsAtSign", QStringLiteral("user=sven.berg7@umbrella-corp.com"), QStringLiteral("@"),
              {{QStringLiteral("q"), 0.6}}, QStringLiteral("user=sven.berg7@umbrella-corp.com")},
    RepairRow{"addressCutByTheLineEndKeepsItsAtSign", QStringLiteral("refund failed user=sven.patel55@mail.hooli.o"), QStringLiteral("@"),
              {{QStringLiteral("0"), 0.6}}, QStringLiteral("refund failed user=sven.patel55@mail.hooli.o")},
    RepairRow{"atSignBeforeCapitalsAtTheLineEndIsZero", QStringLiteral("key AKIAIZLGKGZHS7N@7JK.O"), QStringLiteral("@"), {},
              QStringLiteral("key AKIAIZLGKGZHS7N07JK.O")},
    RepairRow{"atSignBeforeNoDotAtTheLineEndIsZero", QStringLiteral("id ab12cd34@efgh"), QStringLiteral("@"), {}, QStringLiteral("id ab12cd340efgh")},
    RepairRow{"urlUserInformationKeepsItsAtSign", QStringLiteral("redis://:pa55word@cache"), QStringLiteral("@"),
              {{QStringLiteral("0"), 0.6}}, QStringLiteral("redis://:pa55word@cache")},
    RepairRow{"atSignBeforeDottedTokenPart", QStringLiteral("eyJhbGci@iJIUzI1NiJ9.eyJzdWIi"), QStringLiteral("@"),
              {{QStringLiteral("O"), 0.6}}, QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIi")},
    RepairRow{"ampersandInJwt", QStringLiteral("eyJ8DDT4Bq.OOHPOSTswQiwrNm&knN7hvSfJ"), QStringLiteral("&"), {{QStringLiteral("8"), 0.6}},
              QStringLiteral("eyJ8DDT4Bq.OOHPOSTswQiwrNm8knN7hvSfJ")},
    RepairRow{"ampersandInQueryStays", QStringLiteral("https://hooks.example.org/in?id=7&token=ugd6Fm"), QStringLiteral("&"),
              {{QStringLiteral("8"), 0.6}}, QStringLiteral("https://hooks.example.org/in?id=7&token=ugd6Fm")},
    RepairRow{"atSignEndingAKeyTakesALikelyDigit", QStringLiteral("STRIPE_RESTRICTED_KEY=rk_live_UsQ2yeFEVVmpewUfpPVQuqZ@"), QStringLiteral("@"),
              {{QStringLiteral("0"), 0.6}}, QStringLiteral("STRIPE_RESTRICTED_KEY=rk_live_UsQ2yeFEVVmpewUfpPVQuqZ0")},
    RepairRow{"atSignEndingAKeyWithoutChoicesStays", QStringLiteral("ENCRYPTION_KEY=j3sjDkOBj6CTImDdijzyUNCMNcSzmGr@"), QStringLiteral("@"), {},
              QStringLiteral("ENCRYPTION_KEY=j3sjDkOBj6CTImDdijzyUNCMNcSzmGr@")},
    RepairRow{"atSignEndingAWrappedAddressStays", QStringLiteral("contact=firstname.lastname42@"), QStringLiteral("@"), {{QStringLiteral("0"), 0.6}},
              QStringLiteral("contact=firstname.lastname42@")},
    RepairRow{"ampersandAfterASettingsEqualsWithoutAlternativesIsEight", QStringLiteral("STRIPE_ACCOUNT_ID=acct_qk&w9BYXpSN9Z6"), QStringLiteral("&"), {},
              QStringLiteral("STRIPE_ACCOUNT_ID=acct_qk8w9BYXpSN9Z6")},
    RepairRow{"ampersandInAQueryValue", QStringLiteral("export?id=121&token=ZXmrJgftrq&DevUbDuOLqZac"), QStringLiteral("&DevUb"),
              {{QStringLiteral("E"), 0.5}}, QStringLiteral("export?id=121&token=ZXmrJgftrqEDevUbDuOLqZac")},
    RepairRow{"ampersandJoiningFormParametersStays", QStringLiteral("grant=c0d3x9&scope=r34d"), QStringLiteral("&"), {},
              QStringLiteral("grant=c0d3x9&scope=r34d")},
    RepairRow{"bracketOpenedNowhereEndingKey", QStringLiteral("AIzaCepVNyabNEi5vCSljUGMUK86dgsr-3_Bu6)"), QStringLiteral(")"),
              {{QStringLiteral("J"), 0.6}}, QStringLiteral("AIzaCepVNyabNEi5vCSljUGMUK86dgsr-3_Bu6J")},
    RepairRow{"bracketClosingAnAsideStays", QStringLiteral("(key AIzaCepVNyabNEi5vCSljUGMUK86dgsr-3_Bu6)"), QStringLiteral(")"),
              {{QStringLiteral("J"), 0.6}}, QStringLiteral("(key AIzaCepVNyabNEi5vCSljUGMUK86dgsr-3_Bu6)")},
    RepairRow{"exclamationEndingKey", QStringLiteral("AIzaHBZTRgWHr9_54rA6OlFlWu7kvOLVjTjPdx!"), QStringLiteral("!"), markThenLetter, QStringLiteral("AIzaHBZTRgWHr9_54rA6OlFlWu7kvOLVjTjPdxl")},
    RepairRow{"exclamationEndingWordStays", QStringLiteral("Congratulations!"), QStringLiteral("!"), markThenLetter, QStringLiteral("Congratulations!")},
    RepairRow{"matchedBracketsStay", QStringLiteral("fetch(tokenId)x"), QStringLiteral(")"), markThenLetter, QStringLiteral("fetch(tokenId)x")},
    RepairRow{"quotesAroundTokenStay", QStringLiteral("\u201CeyJhbGciOiJIUzI1\u201D"), QStringLiteral("\u201D"), sixFirst, QStringLiteral("\u201CeyJhbGciOiJIUzI1\u201D")},
    RepairRow{"wordsAreNotTokens", QStringLiteral("caf\u00E9 cr\u00E8me br\u00FBl\u00E9e"), QStringLiteral("\u00E9"), sixFirst, QStringLiteral("caf\u00E9 cr\u00E8me br\u00FBl\u00E9e")},
    RepairRow{"joinedNameStays", QStringLiteral("Ren\u00E9eMarchal"), QStringLiteral("\u00E9"), sixFirst, QStringLiteral("Ren\u00E9eMarchal")},
    RepairRow{"longCompoundStays", QStringLiteral("Gr\u00F6\u00DFen\u00E4nderung"), QStringLiteral("\u00F6"), sixFirst, QStringLiteral("Gr\u00F6\u00DFen\u00E4nderung")},
    RepairRow{"shortRunStays", QStringLiteral("ab\u00E9cd"), QStringLiteral("\u00E9"), sixFirst, QStringLiteral("ab\u00E9cd")},
    // A mark inside a key written in letters and digits, which its rule needs the rest
    // of the key after the mark to complete, is a glyph misread: Tesseract's letter or
    // digit, or else a piece of the glyph beside it, dropped.
    RepairRow{"backslashInsideAnAccountId", QStringLiteral("STRIPE_ACCOUNT_ID=acct_\\NuTjKKmdp7Y77"), QStringLiteral("\\"), markThenLetter,
              QStringLiteral("STRIPE_ACCOUNT_ID=acct_lNuTjKKmdp7Y77")},
    RepairRow{"apostropheInsideAGithubTokenIsDropped", QStringLiteral("GITHUB_TOKEN=ghp_pRcWoombUMF'aTTo7997XKBNNOZRGSgfsSCk"), QStringLiteral("'"),
              {{QStringLiteral(","), 0.5}}, QStringLiteral("GITHUB_TOKEN=ghp_pRcWoombUMFaTTo7997XKBNNOZRGSgfsSCk")},
    RepairRow{"markInsideAKeyWaitsForChoices", QStringLiteral("GITHUB_TOKEN=ghp_pRcWoombUMF'aTTo7997XKBNNOZRGSgfsSCk"), QStringLiteral("'"), {},
              QStringLiteral("GITHUB_TOKEN=ghp_pRcWoombUMF'aTTo7997XKBNNOZRGSgfsSCk")},
    RepairRow{"dotAfterAWholeKeyStays", QStringLiteral("ghp_W2mjBko34gLIGCxAbCdEf.json"), QStringLiteral("."), {{QStringLiteral(","), 0.5}},
              QStringLiteral("ghp_W2mjBko34gLIGCxAbCdEf.json")},
    RepairRow{"dotInAFileNameAfterAnAccountPrefixStays", QStringLiteral("customer_report2024.csv"), QStringLiteral("."), {{QStringLiteral(","), 0.5}},
              QStringLiteral("customer_report2024.csv")},
    RepairRow{"foreignLetterEndingAKey", QStringLiteral("AIzaRP2Ri8ism940PPUL11Po2HvO5gW01524r\u00E9"), QStringLiteral("\u00E9"),
              {{QStringLiteral("E"), 0.6}}, QStringLiteral("AIzaRP2Ri8ism940PPUL11Po2HvO5gW01524rE")},
    // A setting's "=" read "<" or "#" before a key.
    RepairRow{"lessThanForASettingsEquals", QStringLiteral("AWS_ACCESS_KEY_ID<AKTAUNUK2BTL9GHWXWUQ6"), QStringLiteral("<"), {},
              QStringLiteral("AWS_ACCESS_KEY_ID=AKTAUNUK2BTL9GHWXWUQ6")},
    RepairRow{"hashForASettingsEquals", QStringLiteral("SESSION_SECRET#ab174b2d999d7cbec9"), QStringLiteral("#"), {},
              QStringLiteral("SESSION_SECRET=ab174b2d999d7cbec9")},
    RepairRow{"hashBeforeATicketNumberStays", QStringLiteral("TICKET_ID#40213"), QStringLiteral("#"), {}, QStringLiteral("TICKET_ID#40213")},
    RepairRow{"comparisonStays", QStringLiteral("while i<MAX_SIZE_2048"), QStringLiteral("<"), {}, QStringLiteral("while i<MAX_SIZE_2048")},
    RepairRow{"noLetterAmongAlternatives", QStringLiteral("sk_live_FPJfd\u00E9b7GHMpJW"), QStringLiteral("\u00E9"), {{QStringLiteral("\u00A2"), 0.5}}, QStringLiteral("sk_live_FPJfd\u00E9b7GHMpJW")}),
    test::rowName);

TEST(TokenRepairTest, TellsWhetherATokenStillHoldsAStray)
{
    EXPECT_TRUE(holdsStrayTokenCharacter(charactersOf(QStringLiteral("sk_live_FPJfd\u00E9b7GHMpJW"))));
    EXPECT_TRUE(holdsStrayTokenCharacter(charactersOf(QStringLiteral("see sk_test_bME2|SWSJfh1C"))));
    EXPECT_FALSE(holdsStrayTokenCharacter(charactersOf(QStringLiteral("sk_live_FPJfd6b7GHMpJW"))));
    EXPECT_FALSE(holdsStrayTokenCharacter(charactersOf(QStringLiteral("caf\u00E9 cr\u00E8me yuki.patel71@umbrella-corp.com"))));
    // An "@" ending a key is asked about; so is an "&" that joins no query parameter.
    EXPECT_TRUE(holdsStrayTokenCharacter(charactersOf(QStringLiteral("KEY=j3sjDkOBj6CTImDdijzyUNCMNcSzmGr@"))));
    EXPECT_TRUE(holdsStrayTokenCharacter(charactersOf(QStringLiteral("ACCOUNT_ID=acct_qk&w9BYXpSN9Z6"))));
    EXPECT_TRUE(holdsStrayTokenCharacter(charactersOf(QStringLiteral("KEY=rk_live_X1ql.VpsZGBSkxJEQZ9VSm1M"))));
    // Repaired, it holds none.
    QList<ReadCharacter> key = charactersOf(QStringLiteral("sk_live_FPJfd\u00E9b7GHMpJW"), 13, {{QStringLiteral("6"), 0.7}});
    repairTokenRuns(key);
    EXPECT_FALSE(holdsStrayTokenCharacter(key));
}

struct JoinRow {
    const char *name;
    QString read;
    QString joined;
};

class SplitTokenTest : public ::testing::TestWithParam<JoinRow> {};

// Every word break of the row is loose; only those inside a token or an IPv4 address
// are taken back.
TEST_P(SplitTokenTest, JoinsOnlyThePartsOfATokenAtLooseBreaks)
{
    const JoinRow &row = GetParam();
    QList<ReadCharacter> characters = looselySpacedCharactersOf(row.read);
    const int joined = joinSplitTokens(characters) + joinSplitDottedAddresses(characters);
    EXPECT_EQ(textOf(characters), row.joined);
    EXPECT_EQ(joined, row.read.count(u' ') - row.joined.count(u' '));
}

INSTANTIATE_TEST_SUITE_P(Rows, SplitTokenTest, ::testing::Values(
    JoinRow{"slackTokenSplitBesideHyphens", QStringLiteral("bot token: xoxb-07651167119- 294389678506 -mhn4txlCXIG"),
            QStringLiteral("bot token: xoxb-07651167119-294389678506-mhn4txlCXIG")},
    JoinRow{"tokenSplitBesideADigitOne", QStringLiteral("xoxb-61518284350-840531 182037-dINxx"), QStringLiteral("xoxb-61518284350-840531182037-dINxx")},
    JoinRow{"urlSplitAfterItsColon", QStringLiteral("$ curl https: //hooks.example.org/in?id=7"), QStringLiteral("$ curl https://hooks.example.org/in?id=7")},
    JoinRow{"queryAfterQuestionMark", QStringLiteral("example.com/v1/export? user=53&token=9RlNZPc3"), QStringLiteral("example.com/v1/export?user=53&token=9RlNZPc3")},
    JoinRow{"keySplitBeforeCapitals", QStringLiteral("AWS_ACCESS_KEY_ID=AKIA4S 3SDV3CFU21 IXMO"), QStringLiteral("AWS_ACCESS_KEY_ID=AKIA4S3SDV3CFU21IXMO")},
    JoinRow{"passwordSplitAfterAnExclamationMark", QStringLiteral("DB_PASSWORD=95s4HrnMA! s186FUNiwe"), QStringLiteral("DB_PASSWORD=95s4HrnMA!s186FUNiwe")},
    // An unquoted setting's value runs to the line's end; a comment after it stays apart.
    JoinRow{"passwordValueRunsToTheLineEnd", QStringLiteral("DB_PASSWORD=LaScpaSyNQxKdul1 sug"), QStringLiteral("DB_PASSWORD=LaScpaSyNQxKdul1sug")},
    JoinRow{"commentAfterAValueStays", QStringLiteral("DB_PASSWORD=LaScpaSyNQ # old one"), QStringLiteral("DB_PASSWORD=LaScpaSyNQ # old one")},
    JoinRow{"exclaimedWordBeforeAKeyStays", QStringLiteral("Done! AKIAUK3WDVXPTWYNIEHY"), QStringLiteral("Done! AKIAUK3WDVXPTWYNIEHY")},
    JoinRow{"wordBeforeKeyStays", QStringLiteral("here is the staging key AKIAUK3WDVXPTWYNIEHY"), QStringLiteral("here is the staging key AKIAUK3WDVXPTWYNIEHY")},
    JoinRow{"labelBeforeTokenStays", QStringLiteral("token: xoxb-07651167119-29438"), QStringLiteral("token: xoxb-07651167119-29438")},
    JoinRow{"addressSplitBesideOnesAndDots", QStringLiteral("(DB_HOST=70.88. 1 20. 21 3"), QStringLiteral("(DB_HOST=70.88.120.213")},
    JoinRow{"numberAboveAnOctetStays", QStringLiteral("DB_HOST=50. 1 52. 1 25. 2805"), QStringLiteral("DB_HOST=50. 1 52. 1 25. 2805")},
    JoinRow{"versionsStay", QStringLiteral("from 2.4 to 2.5"), QStringLiteral("from 2.4 to 2.5")},
    JoinRow{"wordAfterVersionStays", QStringLiteral("version 2.1 released"), QStringLiteral("version 2.1 released")},
    JoinRow{"wordAfterAddressStays", QStringLiteral("from 54.29.252.225 on Tuesday"), QStringLiteral("from 54.29.252.225 on Tuesday")},
    JoinRow{"bracketedAreaCodeStays", QStringLiteral("+1 (612) 555-4599"), QStringLiteral("+1 (612) 555-4599")},
    JoinRow{"sentenceAfterAStopStays", QStringLiteral("it is well-known. Then 2 more"), QStringLiteral("it is well-known. Then 2 more")},
    JoinRow{"cardNumberGroupsStay", QStringLiteral("Card 4111 1111 1111 1111 exp 0427"), QStringLiteral("Card 4111 1111 1111 1111 exp 0427")},
    JoinRow{"phoneNumberGroupsStay", QStringLiteral("call +1 415 555 0100"), QStringLiteral("call +1 415 555 0100")},
    JoinRow{"shortNumbersStay", QStringLiteral("id 12 34"), QStringLiteral("id 12 34")}),
    test::rowName);

// A break that is not loose stays, whatever it splits.
TEST(SplitTokenTest, KeepsBreaksThatAreNotLoose)
{
    QList<ReadCharacter> characters = charactersOf(QStringLiteral("xoxb-61518284350-840531 182037-dINxx 70.88. 1 20. 21 3"));
    EXPECT_EQ(joinSplitTokens(characters) + joinSplitDottedAddresses(characters), 0);
    EXPECT_EQ(textOf(characters), QStringLiteral("xoxb-61518284350-840531 182037-dINxx 70.88. 1 20. 21 3"));
}

} // namespace
