#pragma once

// What the `.env` screens hold: a production `.env` file printed with `cat .env` in a
// terminal, with a value of every kind the detector's catalogue knows beside the setting
// name real files give it, and settings that look like keys but are not (versions, build
// ids, digests, paths, ports, feature flags, request ids, names with TOKEN or AUTH in
// them). Every planted value is named by its kind, so that what is lost is told kind by
// kind. Then the file users met, whose Stripe key was read with its underscores lost.

#include "terminal_programs.h"

#include <QHash>

namespace bench {

/// A `.env` file as a terminal shows it below `cat .env`, and what each planted value is.
struct EnvFile
{
    TerminalProgramScene scene;
    QHash<QString, QString> kindOf = {}; ///< by the value's text
};

namespace env_files {

/// Debian's shell prompt in its colours, and the prompt again once the file is printed.
inline QString catCommand()
{
    const QString prompt = QStringLiteral(R"(\033[01;32mdev@build\033[00m:\033[01;34m~/shop\033[00m$ )");
    return QStringLiteral("printf '%1cat .env\\n'; cat FILE; printf '%1'; cat").arg(prompt);
}

/// Writes a `.env` file line by line.
class EnvWriter
{
public:
    EnvWriter() : m_file{{QStringLiteral("cat .env"), QStringLiteral(".env"), catCommand(), 0, {}, 0, 1}} {}

    /// `NAME=value`, the name kept readable beside the secret; `quote` around values with blanks.
    EnvWriter &secret(const QString &name, const QString &kind, const Piece &value, const QString &quote = {})
    {
        m_file.scene.lines.append({settingName(name), plain(QStringLiteral("=") + quote), value});
        if (!quote.isEmpty())
            m_file.scene.lines.back().append(plain(quote));
        m_file.kindOf.insert(value.text, kind);
        return *this;
    }
    /// `NAME=value` for a value the engine must leave readable.
    EnvWriter &setting(const QString &name, const QString &value)
    {
        m_file.scene.lines.append({plain(name + u'='), decoy(value)});
        return *this;
    }
    /// A line that holds nothing planted.
    EnvWriter &line(const QString &text)
    {
        m_file.scene.lines.append({plain(text)});
        return *this;
    }
    /// A line of pieces, its planted one of `kind`.
    EnvWriter &pieces(const QList<Piece> &pieces, const QString &kind)
    {
        m_file.scene.lines.append(pieces);
        for (const Piece &piece : pieces) {
            if (piece.planted && !isSettingName(piece))
                m_file.kindOf.insert(piece.text, kind);
        }
        return *this;
    }
    const EnvFile &file() const { return m_file; }

private:
    EnvFile m_file;
};

/// A key with the fixed beginning its rule looks for.
inline Piece prefixed(const QString &prefix, const QString &rest) { return {prefix + rest, PlantKind::token, true, prefix}; }
/// A secret with no fixed beginning.
inline Piece unprefixed(const QString &text) { return {text, PlantKind::token, true}; }

inline constexpr const char16_t *kAwsSecret = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/+";
inline constexpr const char16_t *kPassword = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!%*-";

/// A production `.env`: every kind of value the catalogue knows, in the sections real
/// files have, among settings that hold nothing to hide.
inline EnvFile productionEnv(ValueSource &v)
{
    const QString phone = v.northAmericanPhone();
    const QString uuid = QStringLiteral("%1-%2-4%3-%4%5-%6").arg(v.hex(8), v.hex(4), v.hex(3), v.pick(u"89ab", 1), v.hex(3), v.hex(12));
    EnvWriter env;
    env.pieces({plain(QStringLiteral("# ")), prefixed(QStringLiteral("CONFIDENTIAL"), QString()), plain(QStringLiteral(": production settings, do not commit"))},
               QStringLiteral("confidential label"))
        .line(QStringLiteral("APP_ENV=production"))
        .setting(QStringLiteral("APP_VERSION"), v.version())
        .setting(QStringLiteral("BUILD_ID"), v.buildId())
        .setting(QStringLiteral("GIT_COMMIT_SHA"), v.commitHash())
        .setting(QStringLiteral("PORT"), QString::number(3000 + 1000 * v.below(6)))
        .setting(QStringLiteral("LOG_PATH"), v.path())
        .setting(QStringLiteral("FEATURE_FLAGS"), QStringLiteral("new-checkout,dark-mode,beta-search"))
        .line(QStringLiteral("# payments"))
        .secret(QStringLiteral("STRIPE_SECRET_KEY"), QStringLiteral("Stripe live key"), prefixed(QStringLiteral("sk_live_"), v.alnum(24)))
        .secret(QStringLiteral("STRIPE_TEST_SECRET_KEY"), QStringLiteral("Stripe test key"), prefixed(QStringLiteral("sk_test_"), v.alnum(24)))
        .secret(QStringLiteral("STRIPE_RESTRICTED_KEY"), QStringLiteral("Stripe restricted key"), prefixed(QStringLiteral("rk_live_"), v.alnum(24)))
        .secret(QStringLiteral("STRIPE_ACCOUNT_ID"), QStringLiteral("account id"), prefixed(QStringLiteral("acct_"), v.identifier(14)))
        .secret(QStringLiteral("BILLING_CUSTOMER_ID"), QStringLiteral("customer id"), prefixed(QStringLiteral("customer_"), v.identifier(12)))
        .secret(QStringLiteral("QA_TEST_CARD"), QStringLiteral("card"), sensitive(v.card().replace(u' ', u'-'), PlantKind::card))
        .line(QStringLiteral("# cloud"))
        .secret(QStringLiteral("AWS_ACCESS_KEY_ID"), QStringLiteral("AWS access key"), prefixed(QStringLiteral("AKIA"), v.pick(ValueSource::kUpperDigits, 16)))
        .secret(QStringLiteral("AWS_SECRET_ACCESS_KEY"), QStringLiteral("AWS secret key"), unprefixed(v.pick(kAwsSecret, 40)))
        .line(QStringLiteral("AWS_REGION=eu-west-1"))
        .secret(QStringLiteral("GOOGLE_MAPS_API_KEY"), QStringLiteral("Google API key"), prefixed(QStringLiteral("AIza"), v.pick(ValueSource::kBase64, 35)))
        .setting(QStringLiteral("DATABASE_URL"), QStringLiteral("postgres://db.internal:5432/shop"))
        .secret(QStringLiteral("DB_HOST"), QStringLiteral("IPv4 address"), sensitive(v.ipv4(), PlantKind::ipv4))
        .secret(QStringLiteral("DB_PASSWORD"), QStringLiteral("password"), unprefixed(v.pick(kPassword, 20)))
        .setting(QStringLiteral("REDIS_URL"), QStringLiteral("redis://localhost:6379/0"))
        .line(QStringLiteral("# services"))
        .secret(QStringLiteral("GITHUB_TOKEN"), QStringLiteral("GitHub token"), prefixed(QStringLiteral("ghp_"), v.alnum(36)))
        .secret(QStringLiteral("SLACK_BOT_TOKEN"), QStringLiteral("Slack token"), prefixed(QStringLiteral("xoxb-"), v.slackToken().mid(5)))
        .secret(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("OpenAI key"), prefixed(QStringLiteral("sk-proj-"), v.pick(ValueSource::kBase64, 48)))
        .secret(QStringLiteral("SERVICE_TOKEN"), QStringLiteral("JWT"), prefixed(QStringLiteral("eyJ"), v.jwt().mid(3)))
        .pieces({settingName(QStringLiteral("METRICS_AUTH_HEADER")), plain(QStringLiteral("=\"Bearer ")), unprefixed(v.alnum(40)), plain(QStringLiteral("\""))},
                QStringLiteral("Bearer token"))
        .secret(QStringLiteral("DEPLOY_SSH_PUBLIC_KEY"), QStringLiteral("SSH public key"),
                prefixed(QStringLiteral("ssh-ed25519"), QStringLiteral(" AAAAC3NzaC1lZDI1NTE5AAAAI") + v.pick(kAwsSecret, 43)), QStringLiteral("\""))
        .pieces({plain(QStringLiteral("EXPORT_WEBHOOK_URL=https://hooks.example.com/v1/export?id=%1&token=").arg(100 + v.below(900))),
                 sensitive(v.alnum(24), PlantKind::queryToken)},
                QStringLiteral("URL token"))
        .secret(QStringLiteral("ENCRYPTION_KEY"), QStringLiteral("random secret"), unprefixed(v.identifier(32)))
        .secret(QStringLiteral("SESSION_SECRET"), QStringLiteral("session secret"), unprefixed(v.hex(64)))
        .setting(QStringLiteral("TOKEN_TTL_SECONDS"), QString::number(900 * (1 + v.below(8))))
        .setting(QStringLiteral("AUTH_REDIRECT_URL"), QStringLiteral("https://shop.example.com/auth/callback"))
        .setting(QStringLiteral("ASSET_DIGEST"), QStringLiteral("sha256:") + v.hex(64))
        .setting(QStringLiteral("HEALTHCHECK_REQUEST_ID"), uuid)
        .setting(QStringLiteral("CACHE_KEY_PREFIX"), QStringLiteral("shop-cache-v%1").arg(2 + v.below(3)))
        .line(QStringLiteral("# support"))
        .secret(QStringLiteral("SUPPORT_EMAIL"), QStringLiteral("e-mail"), sensitive(v.person().email, PlantKind::email))
        .secret(QStringLiteral("SUPPORT_PHONE"), QStringLiteral("phone"), sensitive(phone, PlantKind::phone), phone.contains(u' ') ? QStringLiteral("\"") : QString())
        .line(QStringLiteral("LOG_LEVEL=info"));
    return env.file();
}

/// The Stripe key users met, read "STRIPE SECRET KEY=sk Live U6c7..." and so not found.
inline const QString kUsersStripeKey = QStringLiteral("sk_live_U6c7rPDDBEZhOnDzV6wYbcFZ");

/// The file users met: that Stripe key among AWS, GitHub, Slack and OpenAI keys.
inline EnvFile usersEnv(ValueSource &v)
{
    EnvWriter env;
    env.line(QStringLiteral("APP_ENV=production"))
        .secret(QStringLiteral("AWS_ACCESS_KEY_ID"), QStringLiteral("AWS access key"), prefixed(QStringLiteral("AKIA"), v.pick(ValueSource::kUpperDigits, 16)))
        .secret(QStringLiteral("AWS_SECRET_ACCESS_KEY"), QStringLiteral("AWS secret key"), unprefixed(v.pick(kAwsSecret, 40)))
        .secret(QStringLiteral("STRIPE_SECRET_KEY"), QStringLiteral("Stripe live key"), prefixed(QStringLiteral("sk_live_"), kUsersStripeKey.mid(8)))
        .secret(QStringLiteral("GITHUB_TOKEN"), QStringLiteral("GitHub token"), prefixed(QStringLiteral("ghp_"), v.alnum(36)))
        .secret(QStringLiteral("SLACK_BOT_TOKEN"), QStringLiteral("Slack token"), prefixed(QStringLiteral("xoxb-"), v.slackToken().mid(5)))
        .secret(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("OpenAI key"), prefixed(QStringLiteral("sk-proj-"), v.pick(ValueSource::kBase64, 48)));
    return env.file();
}

} // namespace env_files

} // namespace bench
