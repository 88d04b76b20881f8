#include "core/analysis/repairs/small_l_repair.h"

#include "support/read_characters.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::charactersOf;
using velmora::test::textOf;

namespace {

struct WordRow {
    const char *name;
    QString read;
    QString mended;
};

void expectMended(int (*repair)(QList<ReadCharacter> &), const WordRow &row)
{
    QList<ReadCharacter> characters = charactersOf(row.read);
    const int replaced = repair(characters);
    EXPECT_EQ(textOf(characters), row.mended);
    int changed = 0;
    for (qsizetype k = 0; k < row.read.size(); ++k)
        changed += row.read[k] != row.mended[k];
    EXPECT_EQ(replaced, changed);
}

class SmallLRepairTest : public ::testing::TestWithParam<WordRow> {};

TEST_P(SmallLRepairTest, ReadsSmallLFromItsWord)
{
    expectMended(readSmallLInWords, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallLRepairTest, ::testing::Values(
    WordRow{"doubleLInsideAWord", QStringLiteral("the roIIout of biIIing"), QStringLiteral("the rollout of billing")},
    WordRow{"address", QStringLiteral("maria.pateI@umbreIIa-corp.com"), QStringLiteral("maria.patel@umbrella-corp.com")},
    WordRow{"addressWithDigits", QStringLiteral("sven.pateI71@umbreIIa-corp.com"), QStringLiteral("sven.patel71@umbrella-corp.com")},
    WordRow{"pluralAtTheEnd", QStringLiteral("tooIs and resuIt"), QStringLiteral("tools and result")},
    WordRow{"afterTheCapitalOfAName", QStringLiteral("Isabel LIoyd"), QStringLiteral("Isabel Lloyd")},
    WordRow{"beforeAPunctuationMark", QStringLiteral("labeI: fuII."), QStringLiteral("label: full.")},
    // Rows that must stay as read.
    WordRow{"camelCaseIdentifier", QStringLiteral("userId getItem isInvalid clientIp logIn onInit"),
            QStringLiteral("userId getItem isInvalid clientIp logIn onInit")},
    WordRow{"wordsBeginningWithI", QStringLiteral("If I install it, Ian will"), QStringLiteral("If I install it, Ian will")},
    WordRow{"capitals", QStringLiteral("the IT team in ILLINOIS and AI"), QStringLiteral("the IT team in ILLINOIS and AI")},
    WordRow{"capitalsInsideAWord", QStringLiteral("iPhoneIDs getUIState"), QStringLiteral("iPhoneIDs getUIState")},
    WordRow{"awsKey", QStringLiteral("AKIAIOSFODNN7EXAMPLE"), QStringLiteral("AKIAIOSFODNN7EXAMPLE")},
    WordRow{"keyWithDigits", QStringLiteral("sk_live_4eC39HqLyjWaIedtT1zdp7dc"), QStringLiteral("sk_live_4eC39HqLyjWaIedtT1zdp7dc")},
    WordRow{"lowerCaseKeyWithADigit", QStringLiteral("token=abcIefgh9xyz"), QStringLiteral("token=abcIefgh9xyz")}),
    test::rowName);

class CapitalIRepairTest : public ::testing::TestWithParam<WordRow> {};

TEST_P(CapitalIRepairTest, ReadsCapitalIAmongCapitals)
{
    expectMended(readCapitalIAmongCapitals, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, CapitalIRepairTest, ::testing::Values(
    WordRow{"label", QStringLiteral("# CONFlDENTlAL: production settings"), QStringLiteral("# CONFIDENTIAL: production settings")},
    WordRow{"settingNames", QStringLiteral("STRIPE_ACCOUNT_lD=acct_0c2fD9Mnz1bN9L BlLLlNG_lD=x"),
            QStringLiteral("STRIPE_ACCOUNT_ID=acct_0c2fD9Mnz1bN9L BILLING_ID=x")},
    WordRow{"keyOfCapitalsAndDigits", QStringLiteral("AKlAXPGXQK14LRLQ518T"), QStringLiteral("AKIAXPGXQK14LRLQ518T")},
    // Small letters, capitals beside small letters, one capital, a value with small letters.
    WordRow{"staysAsRead", QStringLiteral("ls -l getURLlist Xl lD KEY=7FmVB1lcdVaDT1QB1yo0qgF"),
            QStringLiteral("ls -l getURLlist Xl lD KEY=7FmVB1lcdVaDT1QB1yo0qgF")}),
    test::rowName);

} // namespace
