#include "core/analysis/repairs/key_prefix_repair.h"

#include "support/read_characters.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::charactersOf;
using velmora::test::textOf;

namespace {

struct PrefixRow {
    const char *name;
    QString read;
    QString repaired;
    int replaced;
};

class KeyPrefixRepairTest : public ::testing::TestWithParam<PrefixRow> {};

TEST_P(KeyPrefixRepairTest, RestoresOnlyTheBeginningOfAKeyOfKnownShape)
{
    const PrefixRow &row = GetParam();
    QList<ReadCharacter> characters = charactersOf(row.read);
    for (ReadCharacter &character : characters)
        character.confidence = 0.5;
    const QList<ReadCharacter> read = characters;
    EXPECT_EQ(repairKeyPrefixes(characters), row.replaced);
    EXPECT_EQ(textOf(characters), row.repaired);
    // What is put back is certain; the rest keeps Tesseract's certainty.
    for (qsizetype k = 0; k < characters.size(); ++k)
        EXPECT_EQ(characters[k].confidence, characters[k].text == read[k].text ? 0.5 : 1.0) << k;
}

const QString googleKey = QStringLiteral("AIzaHBZTRgWHr9_54rA6OlFlWu7kvOLVjTjPdxI");
const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c");

INSTANTIATE_TEST_SUITE_P(Rows, KeyPrefixRepairTest, ::testing::Values(
    PrefixRow{"googleKeyWithSmallL", QStringLiteral("key: Alza") + googleKey.mid(4), QStringLiteral("key: ") + googleKey, 1},
    PrefixRow{"googleKeyWithOne", QStringLiteral("A1za") + googleKey.mid(4), googleKey, 1},
    PrefixRow{"googleKeyWithOneCharacterGained", QStringLiteral("Alza") + googleKey.mid(4) + QStringLiteral("x"), googleKey + QStringLiteral("x"), 1},
    PrefixRow{"googleKeyInQuotes", QStringLiteral("\"Alza") + googleKey.mid(4) + QStringLiteral("\","), QStringLiteral("\"") + googleKey + QStringLiteral("\","), 1},
    PrefixRow{"googleKeyReadRightStays", googleKey, googleKey, 0},
    PrefixRow{"shortRunStays", QStringLiteral("Alza is a name"), QStringLiteral("Alza is a name"), 0},
    PrefixRow{"twoCharactersShortStays", QStringLiteral("Alza") + googleKey.mid(4, 33), QStringLiteral("Alza") + googleKey.mid(4, 33), 0},
    PrefixRow{"jwtWithCapitalI", QStringLiteral("eyI") + jwt.mid(3), jwt, 1},
    PrefixRow{"jwtWithS", QStringLiteral("\"jwt\": \"eyS") + jwt.mid(3) + QStringLiteral("\""), QStringLiteral("\"jwt\": \"") + jwt + QStringLiteral("\""), 1},
    PrefixRow{"oneDotIsNoJwt", QStringLiteral("eyShbGci0iJIUZIINiJ9.eyJZwya"), QStringLiteral("eyShbGci0iJIUZIINiJ9.eyJZwya"), 0},
    PrefixRow{"stripeLiveKeyWithCapitalI", QStringLiteral("sk_Iive_9rdW9jmPXHtI6Cgsir90IPZI"), QStringLiteral("sk_live_9rdW9jmPXHtI6Cgsir90IPZI"), 1},
    PrefixRow{"stripeLiveKeyWithOne", QStringLiteral("key sk_1ive_CadbfpKGoYgazEj2"), QStringLiteral("key sk_live_CadbfpKGoYgazEj2"), 1},
    PrefixRow{"stripeLiveKeyWithCapitalLAfterItsSetting", QStringLiteral("STRIPE_SECRET_KEY=sk_Live_U6c7rPDDBEZhOnDzV6wYbcFZ"),
              QStringLiteral("STRIPE_SECRET_KEY=sk_live_U6c7rPDDBEZhOnDzV6wYbcFZ"), 1},
    PrefixRow{"restrictedKeyWithOneAfterItsSetting", QStringLiteral("KEY: rk_1ive_BodPUYUO4P7q4gSPKseTJuMu"),
              QStringLiteral("KEY: rk_live_BodPUYUO4P7q4gSPKseTJuMu"), 1},
    PrefixRow{"slackTokenWithTildes", QStringLiteral("TOKEN=xoxb~13013597410-144869521633~sLsUvswuddkqoKn91Bj0Ag60"),
              QStringLiteral("TOKEN=xoxb-13013597410-144869521633-sLsUvswuddkqoKn91Bj0Ag60"), 2},
    PrefixRow{"openAiKeyWithTildes", QStringLiteral("KEY=sk~proj~acrn43_~cHNWJNpK9a7TVzffbDWOSZHyEHQGGGrxCV1LTytvvV"),
              QStringLiteral("KEY=sk-proj-acrn43_-cHNWJNpK9a7TVzffbDWOSZHyEHQGGGrxCV1LTytvvV"), 3},
    PrefixRow{"openAiKeyWithALongDashThenADash", QStringLiteral("sk\u2014proj-GbQIjaMzVNdptSD2vS3TD8nJC9_YQPfhymMpK6nQbwDEzTJu\u2014"),
              QStringLiteral("sk-proj-GbQIjaMzVNdptSD2vS3TD8nJC9_YQPfhymMpK6nQbwDEzTJu\u2014"), 1},
    PrefixRow{"sshKeyTypeWithATilde", QStringLiteral("\"ssh~ed25519 AAAAC3NzaC11ZD11NTESAAAAIskhgEdcvj8uoZsxOBFgzHi4iU36Gzfkf58SntJDy"),
              QStringLiteral("\"ssh-ed25519 AAAAC3NzaC11ZD11NTESAAAAIskhgEdcvj8uoZsxOBFgzHi4iU36Gzfkf58SntJDy"), 1},
    PrefixRow{"tildeInAStripeKeyStays", QStringLiteral("sk_live_0FdQ2xlmXqbv~cQ5OrllXhKad"), QStringLiteral("sk_live_0FdQ2xlmXqbv~cQ5OrllXhKad"), 0},
    PrefixRow{"shortTildeWordsStay", QStringLiteral("sk~proj~notes xoxb~list ssh~ed25519x"), QStringLiteral("sk~proj~notes xoxb~list ssh~ed25519x"), 0},
    PrefixRow{"settingNameBeforeAKeyStays", QStringLiteral("Alza_MAPS_KEY_NAME_FOR_THE_APP_X=1"), QStringLiteral("Alza_MAPS_KEY_NAME_FOR_THE_APP_X=1"), 0},
    PrefixRow{"shortStripeLikeNameStays", QStringLiteral("sk_Iive_config"), QStringLiteral("sk_Iive_config"), 0},
    PrefixRow{"awsKeyWithTAfterItsSetting", QStringLiteral("AWS_ACCESS_KEY_ID=AKTASZQST9QNUFRYJHU7"), QStringLiteral("AWS_ACCESS_KEY_ID=AKIASZQST9QNUFRYJHU7"), 1},
    PrefixRow{"temporaryAwsKeyWithOne", QStringLiteral("ASlA9EWQ8RIYKQAZC40B"), QStringLiteral("ASIA9EWQ8RIYKQAZC40B"), 1},
    PrefixRow{"awsLikeNameStays", QStringLiteral("AKTA_SETTINGS_FOR_Q1"), QStringLiteral("AKTA_SETTINGS_FOR_Q1"), 0},
    PrefixRow{"awsLikeRunOfWrongLengthStays", QStringLiteral("AKTASZQST9QNUFRYJHU7X"), QStringLiteral("AKTASZQST9QNUFRYJHU7X"), 0},
    PrefixRow{"shortDottedWordStays", QStringLiteral("eyTest.value.x"), QStringLiteral("eyTest.value.x"), 0}),
    test::rowName);

} // namespace
