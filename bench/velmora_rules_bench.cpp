// Prints how long the sensitive-text pass takes for one screenshot's worth of text:
// 300 recognised lines through the eighteen built-in rules plus 20 custom terms and
// 20 custom patterns, on one thread. Also prints what the pattern time limit comes to
// in wall time for a runaway user pattern.

#include "core/analysis/rules/sensitive_text_detector.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace velmora;

namespace {

const QStringList kTemplates{
    QStringLiteral("[2024-03-11 09:14:%1] INFO Request from 192.168.10.%1 completed in 38ms"),
    QStringLiteral("$ export AWS_ACCESS_KEY_ID=AKIAIOSFODNN7EXAMP%1"),
    QStringLiteral("Contact jane.doe%1@acme-corp.com or support@acme.io for access."),
    QStringLiteral("Reset link: https://app.acme.io/reset?user=%1&token=Qm9xT3pL8vR2kW5n&sig=7Hq2Lm9Xw4"),
    QStringLiteral("Call me at (415) 555-01%1 when you land"),
    QStringLiteral("Card on file: 4242 4242 4242 4242 (order %1)"),
    QStringLiteral("Customer: customer_7Kf2m9%1 opened a ticket"),
    QStringLiteral("X-Request-Id: Zq8Xw2Lp5Rt9Vn3Bk7Hm4Jc6Yd1Wf0B%1"),
    QStringLiteral("deployment account-sync-worker-%1 is healthy"),
    QStringLiteral("commit 9fceb02d0ae598e95dc970b74767f19372d61a%1"),
    QStringLiteral("LGTM, merging after CI passes (#%1)"),
    QStringLiteral("Meeting moved to 3pm, room 4B, see thread %1"),
    QStringLiteral("CONFIDENTIAL - do not forward (copy %1)"),
    QStringLiteral("Authorization: Bearer 7d9f2c4e8a1b3f6e5d0c9a8b7e6f5d%1"),
    QStringLiteral("DB_PASSWORD=Vr7kQ2mZ9x%1"),
    QStringLiteral("Build #44%1 passed in 12m 31s"),
    QStringLiteral("Total: $1,249.%1 due 2024-04-01"),
    QStringLiteral("inet 10.0.3.%1/24 brd 10.0.3.255 scope global eth0"),
    QStringLiteral("Tracking 1Z999AA101234567%1 shipped with project Falcon"),
    QStringLiteral("Grafana | host 172.16.4.%1 | CPU 93% | mem 71% | PRJ-20%1"),
};

QList<TextObservation> screenshotLines()
{
    QList<TextObservation> lines;
    for (int i = 0; i < 300; ++i) {
        const QString text = kTemplates[i % kTemplates.size()].arg(10 + i % 90);
        const double y = 1.0 - (i + 1) / 301.0;
        const NormRect box{0.02, y, 0.9, 0.002};
        const qsizetype units = text.size();
        lines.append(TextObservation(text, box, 0.95, [box, units](const TextRange &range) -> std::optional<NormRect> {
            const double cell = box.width / double(units);
            return NormRect(box.x + cell * double(range.location), box.y, cell * double(range.length), box.height);
        }));
    }
    return lines;
}

CustomDetectionConfiguration userConfiguration()
{
    QStringList terms;
    QStringList patterns;
    for (int i = 0; i < 20; ++i) {
        terms.append(QStringLiteral("Project Falcon %1").arg(i));
        patterns.append(QStringLiteral("PRJ-%1\\d{2}").arg(i));
    }
    terms[0] = QStringLiteral("Falcon");
    patterns[0] = QStringLiteral("\\bINC\\d{6}\\b");
    return CustomDetectionConfiguration(terms, patterns, {QStringLiteral("support@acme.io")},
                                        RedactionPolicyConfiguration::forPreset(u"safeSharing"), {}, {});
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<TextObservation> lines = screenshotLines();
    const CustomDetectionConfiguration configuration = userConfiguration();

    QElapsedTimer timer;
    timer.start();
    const SensitiveTextDetector first(configuration); // Compiles the built-in catalogue.
    const double firstBuildMs = double(timer.nsecsElapsed()) / 1e6;

    QList<double> buildMs;
    QList<double> detectMs;
    qsizetype findings = 0;
    for (int run = 0; run < 15; ++run) {
        timer.restart();
        const SensitiveTextDetector detector(configuration);
        buildMs.append(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        findings = detector.detect(lines).size();
        detectMs.append(double(timer.nsecsElapsed()) / 1e6);
    }

    std::printf("rules: %lld (18 built-in + 20 terms + 20 patterns)\n", static_cast<long long>(first.rules().size()));
    std::printf("first detector (catalogue compiled): %.2f ms\n", firstBuildMs);
    std::printf("detector set-up, median of 15: %.2f ms\n", median(buildMs));
    std::printf("300 lines, median of 15: %.2f ms (min %.2f, max %.2f; target under 20 ms), %lld findings\n",
                median(detectMs), *std::min_element(detectMs.cbegin(), detectMs.cend()),
                *std::max_element(detectMs.cbegin(), detectMs.cend()), static_cast<long long>(findings));

    // Where the time goes: each rule's pattern alone over the 300 lines, slowest first.
    QList<std::pair<double, QString>> perRule;
    for (const SensitiveTextRule &rule : first.rules()) {
        timer.restart();
        for (const TextObservation &line : lines)
            rule.regex.findAll(line.text());
        perRule.append({double(timer.nsecsElapsed()) / 1e6, rule.label});
    }
    std::sort(perRule.begin(), perRule.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("slowest patterns over 300 lines:\n");
    for (qsizetype i = 0; i < 6; ++i)
        std::printf("  %6.2f ms  %s\n", perRule[i].first, qPrintable(perRule[i].second));

    // A runaway user pattern gives up at the time limit: this is what that costs per line.
    const CustomDetectionConfiguration runaway({}, {QStringLiteral("(a+)+$")}, {}, {}, {}, {});
    const TextObservation runawayLine(QString(40, u'a') + u'!', NormRect{0, 0, 1, 0.01}, 1.0);
    const SensitiveTextDetector runawayDetector(runaway);
    timer.restart();
    runawayDetector.detect({runawayLine});
    std::printf("runaway pattern on one line, stopped by the time limit (%d steps): %.1f ms\n",
                IcuPattern::kTimeLimitSteps, double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
